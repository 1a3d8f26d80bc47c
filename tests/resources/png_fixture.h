/*
 * Drives libpng's write side for the tests and fuzzers, collecting the output in a vector that is
 * returned whole. Header, palette and alpha are set before png_write_info, because that call emits
 * them ahead of the rows. A failure aborts the process, so callers have no error to handle.
 */
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace resources {

// Encodes samples as a PNG file in memory, 8 bits per sample, of the given
// colour type (an indexed one gets the palette given, black by default, and
// the alpha of its first entries if given).
inline std::vector<std::uint8_t> EncodePng(int width, int height, int colour_type,
                                           const std::vector<std::uint8_t>& samples,
                                           std::vector<png_color> palette = {},
                                           std::vector<png_byte> alpha = {}) {
  std::vector<std::uint8_t> file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error in the later calls by jumping back here with a nonzero value, which
  // ends in the abort.
  if (!png || !info || setjmp(png_jmpbuf(png))) std::abort();
  png_set_write_fn(
      png, &file,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
        out->insert(out->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               colour_type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // Missing entries become black and any beyond 256 are cut, so an 8-bit sample of any value has a
  // palette entry.
  palette.resize(256);
  if (colour_type == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, palette.data(), 256);
  if (!alpha.empty()) {
    png_set_tRNS(png, info, alpha.data(), static_cast<int>(alpha.size()), nullptr);
  }
  png_write_info(png, info);
  const int channels = colour_type == PNG_COLOR_TYPE_RGB         ? 3
                       : colour_type == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                       : colour_type == PNG_COLOR_TYPE_GA        ? 2
                                                                 : 1;
  for (int y = 0; y < height; ++y) {
    // The samples must hold width * height * channels bytes, row after row without padding; in an
    // RGB picture 2 wide, row 1 starts at byte 6.
    png_write_row(png, const_cast<std::uint8_t*>(&samples[y * width * channels]));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return file;
}

}  // namespace resources

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "resources/checks.h"
#include "resources/embed/png_source.h"
#include "resources/resources.h"

// Any bytes as the picture's PNG file, and any bytes as an indexed picture:
// written as an 8-bit indexed PNG, every picture must read back pixel for
// pixel.
namespace {

using ByteVector = std::vector<std::uint8_t>;

ByteVector EncodeIndexedPng(std::size_t width, std::size_t height, const ByteVector& pixels) {
  ByteVector file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (!png || !info || setjmp(png_jmpbuf(png))) std::abort();
  png_set_write_fn(
      png, &file,
      [](png_structp p, png_bytep data, png_size_t n) {
        auto* out = static_cast<ByteVector*>(png_get_io_ptr(p));
        out->insert(out->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> colours(256);
  png_set_PLTE(png, info, colours.data(), 256);
  png_write_info(png, info);
  for (std::size_t y = 0; y < height; ++y) png_write_row(png, &pixels[y * width]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return file;
}

void ExpectRoundTrip(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return;
  const std::size_t width = 1 + data[0] % 160, height = 1 + data[1] % 100;
  ByteVector pixels(width * height);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = size > 2 ? data[2 + i % (size - 2)] : 0;
  }
  const resources::DecodedPicture decoded =
      resources::DecodeIndexedPng(EncodeIndexedPng(width, height, pixels));
  if (!decoded.problems.empty() || decoded.width != width || decoded.height != height ||
      decoded.pixels != pixels) {
    std::abort();
  }
  resources::CheckScenePicture(width, height, decoded.pixels, resources::ScenePaletteTable);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ExpectRoundTrip(data, size);
  const resources::DecodedPicture decoded = resources::DecodeIndexedPng({data, size});
  if (decoded.problems.empty()) {
    if (decoded.pixels.size() != decoded.width * decoded.height) std::abort();
    resources::CheckScenePicture(decoded.width, decoded.height, decoded.pixels,
                                 resources::ScenePaletteTable);
  }
  return 0;
}

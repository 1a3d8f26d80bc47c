#include "resources/embed/png_source.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <string>

namespace resources {
namespace {

struct Reader {
  Bytes file;
  std::size_t at = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
  auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
  if (count > reader->file.size() - reader->at) png_error(png, "the file ends early");
  std::memcpy(out, reader->file.data() + reader->at, count);
  reader->at += count;
}

void KeepQuiet(png_structp, png_const_charp) {}

}  // namespace

DecodedPicture DecodeIndexedPng(Bytes file) {
  DecodedPicture result;
  auto fail = [&](std::string rule) {
    result.problems.push_back({"ScenePicture", "PNG file", std::move(rule)});
    result.pixels.clear();
    return result;
  };
  if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0) return fail("not a PNG file");

  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, KeepQuiet);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return fail("libpng could not start");
  }
  Reader reader{file};
  std::vector<png_bytep> rows;
  // Set before a jump back to setjmp and read after it, hence volatile.
  const char* volatile failure = "the PNG data is damaged";
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return fail(failure);
  }
  png_set_read_fn(png, &reader, ReadFromMemory);
  png_read_info(png, info);
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE ||
      png_get_bit_depth(png, info) != 8 ||
      png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
    failure = "must be an 8-bit indexed (palette) PNG without interlacing";
    png_error(png, failure);
  }
  result.width = png_get_image_width(png, info);
  result.height = png_get_image_height(png, info);
  // The picture is small; anything far larger is not ours and not worth reading.
  if (result.width > 4096 || result.height > 4096) {
    failure = "far too large for the picture";
    png_error(png, failure);
  }
  result.pixels.resize(result.width * result.height);
  rows.resize(result.height);
  for (std::size_t y = 0; y < result.height; ++y) rows[y] = &result.pixels[y * result.width];
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return result;
}

}  // namespace resources

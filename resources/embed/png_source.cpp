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

// Reads the whole image into `picture`; returns null, or what was wrong.
// libpng reports errors by a long jump back into this function, so it keeps
// no C++ objects of its own: what it fills lives in the caller.
const char* ReadIndexedImage(png_structp png, png_infop info, DecodedPicture& picture,
                             std::vector<png_bytep>& rows) {
  const char* volatile failure = "the PNG data is damaged";
  if (setjmp(png_jmpbuf(png))) return failure;
  png_read_info(png, info);
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE ||
      png_get_bit_depth(png, info) != 8 ||
      png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
    failure = "must be an 8-bit indexed (palette) PNG without interlacing";
    png_error(png, failure);
  }
  picture.width = png_get_image_width(png, info);
  picture.height = png_get_image_height(png, info);
  // The picture is small; anything far larger is not ours and not worth reading.
  if (picture.width > 4096 || picture.height > 4096) {
    failure = "far too large for the picture";
    png_error(png, failure);
  }
  picture.pixels.resize(picture.width * picture.height);
  rows.resize(picture.height);
  for (std::size_t y = 0; y < picture.height; ++y) rows[y] = &picture.pixels[y * picture.width];
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  return nullptr;
}

}  // namespace

DecodedPicture DecodeIndexedPng(Bytes file) {
  DecodedPicture picture;
  auto fail = [&picture](std::string rule) {
    picture.problems.push_back({"ScenePicture", "PNG file", std::move(rule)});
    picture.pixels.clear();
  };
  if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0) {
    fail("not a PNG file");
    return picture;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, KeepQuiet);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    fail("libpng could not start");
    return picture;
  }
  Reader reader{file};
  png_set_read_fn(png, &reader, ReadFromMemory);
  std::vector<png_bytep> rows;
  const char* failure = ReadIndexedImage(png, info, picture, rows);
  png_destroy_read_struct(&png, &info, nullptr);
  if (failure) fail(failure);
  return picture;
}

}  // namespace resources

#include "resources/pack/png_source.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <string>

#include "resources/resources.h"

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

// The same for any PNG, turned into 8-bit RGBA; only a picture of the
// scene's size is decoded at all.
const char* ReadRgbaImage(png_structp png, png_infop info, RgbaImage& image,
                          std::vector<png_bytep>& rows) {
  const char* volatile failure = "the PNG data is damaged";
  if (setjmp(png_jmpbuf(png))) return failure;
  png_read_info(png, info);
  image.width = png_get_image_width(png, info);
  image.height = png_get_image_height(png, info);
  if (image.width != kPictureColumns || image.height != kPictureRows) return nullptr;
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != image.width * 4) {
    failure = "libpng could not turn the PNG into RGBA";
    png_error(png, failure);
  }
  image.rgba.resize(image.width * image.height * 4);
  rows.resize(image.height);
  for (std::size_t y = 0; y < image.height; ++y) rows[y] = &image.rgba[y * image.width * 4];
  png_read_image(png, rows.data());
  png_read_end(png, nullptr);
  return nullptr;
}

// Runs one of the readers above on a PNG in memory; returns what was wrong, or empty.
template <typename Image>
std::string ReadPng(Bytes file, Image& image,
                    const char* (*read)(png_structp, png_infop, Image&, std::vector<png_bytep>&)) {
  if (file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0) return "not a PNG file";
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, KeepQuiet);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return "libpng could not start";
  }
  Reader reader{file};
  png_set_read_fn(png, &reader, ReadFromMemory);
  std::vector<png_bytep> rows;
  const char* failure = read(png, info, image, rows);
  png_destroy_read_struct(&png, &info, nullptr);
  return failure ? failure : "";
}

}  // namespace

DecodedRgba DecodeRgbaPng(Bytes file) {
  DecodedRgba decoded;
  const std::string failure = ReadPng(file, decoded.image, ReadRgbaImage);
  if (!failure.empty()) {
    decoded.problems.push_back({"ScenePicture", "PNG file", failure});
    decoded.image.rgba.clear();
  }
  return decoded;
}

DecodedPicture DecodeIndexedPng(Bytes file) {
  DecodedPicture picture;
  const std::string failure = ReadPng(file, picture, ReadIndexedImage);
  if (!failure.empty()) {
    picture.problems.push_back({"ScenePicture", "PNG file", failure});
    picture.pixels.clear();
  }
  return picture;
}

}  // namespace resources

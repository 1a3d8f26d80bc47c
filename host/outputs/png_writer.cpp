#include "host/outputs/png_writer.h"

#include <png.h>

#include <memory>

#include "host/outputs/atomic_file.h"

namespace host {
namespace {

struct PngWriteStruct {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngWriteStruct() {
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
  }
};

void AppendBytes(png_structp png, png_bytep data, png_size_t size) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  bytes->insert(bytes->end(), data, data + size);
}
void FlushNothing(png_structp) {}

// libpng's own handlers print to stderr; the failure is told once, by the caller.
[[noreturn]] void FailQuietly(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
void IgnoreWarning(png_structp, png_const_charp) {}

}  // namespace

std::vector<std::uint8_t> EncodePng(const RgbImage& image) {
  std::vector<std::uint8_t> bytes;
  PngWriteStruct out;
  out.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, FailQuietly, IgnoreWarning);
  if (out.png) out.info = png_create_info_struct(out.png);
  if (!out.png || !out.info || setjmp(png_jmpbuf(out.png))) return {};
  png_set_write_fn(out.png, &bytes, AppendBytes, FlushNothing);
  // Frames are flat colour; light compression keeps headless runs fast.
  png_set_compression_level(out.png, 3);
  png_set_filter(out.png, 0, PNG_FILTER_SUB);
  png_set_IHDR(out.png, out.info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(out.png, out.info);
  for (int y = 0; y < image.height; ++y) {
    png_write_row(out.png, image.pixels.data() + static_cast<std::size_t>(y) * image.width * 3);
  }
  png_write_end(out.png, nullptr);
  return bytes;
}

std::string WritePngFile(const std::string& path, std::span<const std::uint8_t> png) {
  std::string error;
  std::unique_ptr<AtomicFile> file = AtomicFile::Create(path, error);
  if (!file) return error;
  if (png.empty()) file->Fail("out of memory for the PNG");
  file->Write(png);
  return file->Commit();
}

std::string WritePng(const std::string& path, const RgbImage& image) {
  return WritePngFile(path, EncodePng(image));
}

}  // namespace host

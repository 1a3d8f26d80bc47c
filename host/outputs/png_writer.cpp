#include "host/outputs/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace host {
namespace {

struct PngFile {
  std::FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngFile() {
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    if (file) std::fclose(file);
  }
};

// libpng's own handlers print to stderr; the caller reports the failure once,
// with the system's reason, which the failing write left in errno.
thread_local int write_errno = 0;

[[noreturn]] void FailQuietly(png_structp png, png_const_charp) {
  write_errno = errno;
  png_longjmp(png, 1);
}
void IgnoreWarning(png_structp, png_const_charp) {}

}  // namespace

std::string WritePng(const std::string& path, const RgbImage& image) {
  const std::string partial = path + ".part";
  PngFile out;
  out.file = std::fopen(partial.c_str(), "wb");
  if (!out.file) return partial + ": " + std::strerror(errno);
  out.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, FailQuietly, IgnoreWarning);
  if (out.png) out.info = png_create_info_struct(out.png);
  if (!out.png || !out.info) return "out of memory writing " + path;
  errno = write_errno = 0;
  if (setjmp(png_jmpbuf(out.png))) {
    std::remove(partial.c_str());
    return path + ": " + (write_errno ? std::strerror(write_errno) : "cannot write the PNG");
  }
  png_init_io(out.png, out.file);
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
  std::FILE* file = std::exchange(out.file, nullptr);
  if (std::fflush(file) != 0 || std::ferror(file)) {
    std::string error = path + ": " + std::strerror(errno);
    std::fclose(file);
    std::remove(partial.c_str());
    return error;
  }
  if (std::fclose(file) != 0) {
    std::remove(partial.c_str());
    return path + ": " + std::strerror(errno);
  }
  if (std::rename(partial.c_str(), path.c_str()) != 0) {
    std::remove(partial.c_str());
    return path + ": " + std::strerror(errno);
  }
  return {};
}

}  // namespace host

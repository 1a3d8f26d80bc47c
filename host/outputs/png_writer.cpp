/*
 * Turns RGB images into PNG bytes with libpng and puts them in files through AtomicFile.
 * PngEncoder::Encode gives libpng callbacks that append output to the encoder's buffer and take
 * memory from its block lists, so both are reused by the next image. A libpng error jumps back
 * into Encode, which returns an empty span; WritePngFile turns that into a failure message. An
 * encoder has no lock, so each thread needs its own.
 */
#include "host/outputs/png_writer.h"

#include <png.h>

#include <algorithm>
#include <memory>

#include "host/outputs/atomic_file.h"

namespace host {
namespace {

// Frees what was created however Encode returns, which passes libpng's blocks back to the encoder
// through ReleaseFor.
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
  // Lands at the setjmp in Encode; returning from an error handler is not allowed by libpng.
  png_longjmp(png, 1);
}
void IgnoreWarning(png_structp, png_const_charp) {}

png_voidp AllocateFor(png_structp png, png_alloc_size_t size) {
  return static_cast<PngEncoder*>(png_get_mem_ptr(png))->Allocate(size);
}
void ReleaseFor(png_structp png, png_voidp block) {
  static_cast<PngEncoder*>(png_get_mem_ptr(png))->Release(block);
}

}  // namespace

void* PngEncoder::Allocate(std::size_t size) {
  // The same sizes come back image after image.
  auto kept =
      std::find_if(kept_.begin(), kept_.end(), [&](const Block& b) { return b.size == size; });
  if (kept == kept_.end()) {
    // Rounded up to whole aligned units: if a unit is 16 bytes, 20 bytes need (20 + 15) / 16 = 2.
    const std::size_t words = (size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
    in_use_.push_back({size, std::make_unique_for_overwrite<std::max_align_t[]>(words)});
  } else {
    // Only the owner moves between the lists; the block's address, which libpng holds, stays the
    // same.
    in_use_.push_back(std::move(*kept));
    kept_.erase(kept);
  }
  return in_use_.back().memory.get();
}

void PngEncoder::Release(void* block) {
  auto used = std::find_if(in_use_.begin(), in_use_.end(),
                           [&](const Block& b) { return b.memory.get() == block; });
  if (used == in_use_.end()) return;
  kept_.push_back(std::move(*used));
  in_use_.erase(used);
}

std::vector<std::uint8_t> EncodePng(const RgbImage& image) {
  PngEncoder encoder;
  const std::span<const std::uint8_t> bytes = encoder.Encode(image);
  // Copied, because the span points into the local encoder's buffer.
  return {bytes.begin(), bytes.end()};
}

std::span<const std::uint8_t> PngEncoder::Encode(const RgbImage& image) {
  std::vector<std::uint8_t>& bytes = bytes_;
  // clear keeps the capacity, so later images seldom need to grow the buffer.
  bytes.clear();
  PngWriteStruct out;
  out.png = png_create_write_struct_2(PNG_LIBPNG_VER_STRING, nullptr, FailQuietly, IgnoreWarning,
                                      this, AllocateFor, ReleaseFor);
  if (out.png) out.info = png_create_info_struct(out.png);
  if (!out.png || !out.info || setjmp(png_jmpbuf(out.png))) return {};
  png_set_write_fn(out.png, &bytes, AppendBytes, FlushNothing);
  // Frames are flat colour; light compression keeps headless runs fast.
  png_set_compression_level(out.png, 3);
  // Stores each byte as its difference from the pixel to the left, so runs of one colour become
  // zeros.
  png_set_filter(out.png, 0, PNG_FILTER_SUB);
  png_set_IHDR(out.png, out.info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(out.png, out.info);
  for (int y = 0; y < image.height; ++y) {
    // Rows are packed at three bytes per pixel; the cast makes the offset a size_t product rather
    // than an int one.
    png_write_row(out.png, image.pixels.data() + static_cast<std::size_t>(y) * image.width * 3);
  }
  png_write_end(out.png, nullptr);
  return bytes;
}

Result<> WritePngFile(const std::string& path, std::span<const std::uint8_t> png) {
  Result<std::unique_ptr<AtomicFile>> file = AtomicFile::Create(path);
  if (!file) return file.failure();
  // Once failed, the file ignores the Write below and Commit returns this reason.
  if (png.empty()) (*file)->Fail("out of memory for the PNG");
  (*file)->Write(png);
  return (*file)->Commit();
}

Result<> WritePng(const std::string& path, const RgbImage& image) {
  return WritePngFile(path, EncodePng(image));
}

}  // namespace host

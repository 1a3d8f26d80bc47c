#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/display/frame_renderer.h"
#include "host/shared/result.h"

namespace host {

// Writes an RGB image as a PNG file, which appears under its name only once it
// is complete; fails with "PATH: REASON".
Result<> WritePng(const std::string& path, const RgbImage& image);

// The same in two steps: the PNG's bytes (empty only when out of memory),
// then the file.
std::vector<std::uint8_t> EncodePng(const RgbImage& image);
Result<> WritePngFile(const std::string& path, std::span<const std::uint8_t> png);

// Encodes one PNG after another, keeping the memory the compressor asks for
// and the bytes' buffer from one to the next, so that a thread encoding many
// does not hand the memory back to the system and ask for it again each time.
class PngEncoder {
 public:
  PngEncoder() = default;
  PngEncoder(const PngEncoder&) = delete;
  PngEncoder& operator=(const PngEncoder&) = delete;

  // The PNG's bytes, as EncodePng gives them, until the next call.
  std::span<const std::uint8_t> Encode(const RgbImage& image);

  // For libpng: blocks of memory, kept once given back.
  void* Allocate(std::size_t size);
  void Release(void* block);

 private:
  struct Block {
    std::size_t size;
    std::unique_ptr<std::max_align_t[]> memory;
  };
  std::vector<Block> in_use_, kept_;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace host

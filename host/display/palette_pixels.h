#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/display/indexed_picture.h"
#include "host/display/target_pixels.h"

namespace host {

// A picture's dots as pixels through its colours, at its own size, for a
// front-end that scales on the graphics card. From one picture to the next
// it converts only the parts of rows that changed: their dots, or the
// colours of some of their dots.
class PalettePixels {
 public:
  explicit PalettePixels(PixelLayout layout) : layout_(layout) {}

  // Converts the picture, and returns the bands that changed since the
  // picture converted last: all of it after Forget or at a new size.
  std::vector<PixelBand> Convert(const IndexedPicture& picture);
  void Forget() { number_ = 0; }
  // width x height pixels, rows top to bottom.
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }

 private:
  PixelLayout layout_;
  std::vector<std::uint32_t> pixels_;
  int width_ = 0, height_ = 0;
  std::int64_t number_ = 0;  // of the picture in pixels_, 0 for none
  std::array<std::uint8_t, 256 * 3> colours_{};
};

}  // namespace host

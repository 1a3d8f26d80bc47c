#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "machine/vga.h"

namespace host {

// An RGB picture, 3 bytes a pixel, rows top to bottom.
struct RgbImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
};

// Shows a frame as the monitor would: mode 0x13 as 320 x 200 through the DAC;
// text as 720 x 400 from 9-dot cells of the 8 x 16 font, with the start
// address, preset row scan, blinking and the hardware cursor applied.
void RenderFrame(const machine::Frame& frame, RgbImage& image);

// Renders a run of frames one after another, with the same pictures as
// RenderFrame. Text rows that only moved since the frame before, as when the
// start address glides, are taken from the picture before, not drawn again.
class FrameRenderer {
 public:
  const RgbImage& Render(const machine::Frame& frame);

 private:
  // Rows of cells a text picture can show a part of.
  static constexpr int kRowsShown = 27;
  static constexpr int kRowBytes = 160;

  RgbImage image_;
  // The text picture in image_, if it is one: what its rows were drawn from.
  bool text_shown_ = false;
  int start_address_ = 0, preset_row_scan_ = 0;
  std::array<std::uint8_t, 16 * 3> colours_{};
  std::array<std::uint8_t, kRowsShown * kRowBytes> cells_{};
  // Rows with neither the cursor nor blinking text: their cells alone make them.
  std::array<bool, kRowsShown> plain_{};
};

// A 6-bit DAC intensity as an 8-bit one.
constexpr std::uint8_t Expand6(std::uint8_t v) {
  return static_cast<std::uint8_t>((v << 2) | (v >> 4));
}

}  // namespace host

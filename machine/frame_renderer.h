#pragma once

#include <cstdint>
#include <vector>

#include "machine/vga.h"

namespace machine {

// An RGB picture, 3 bytes a pixel, rows top to bottom.
struct RgbImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
};

// Shows a frame as the monitor would: mode 0x13 as 320 x 200 through the DAC;
// text as 720 x 400 from 9-dot cells of the 8 x 16 font, with the start
// address, preset row scan, blinking and the hardware cursor applied.
void RenderFrame(const Frame& frame, RgbImage& image);

// A 6-bit DAC intensity as an 8-bit one.
constexpr std::uint8_t Expand6(std::uint8_t v) {
  return static_cast<std::uint8_t>((v << 2) | (v >> 4));
}

}  // namespace machine

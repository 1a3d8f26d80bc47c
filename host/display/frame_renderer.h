#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/display/indexed_picture.h"
#include "machine/hardware/vga.h"

namespace host {

// Shows a frame as the monitor would: mode 0x13 as 320 x 200 through the DAC;
// text as 720 x 400 from 9-dot cells of the 8 x 16 font, with the start
// address, preset row scan, blinking and the hardware cursor applied.
void RenderFrame(const machine::Frame& frame, RgbImage& image);

// The number of the first frame after `number` whose text picture can look
// otherwise with the same cells: where the cursor or blinking text turns on
// or off.
std::int64_t NextTextBlink(std::int64_t number);

// Renders a run of frames one after another into colour numbers, with the
// same pictures as RenderFrame, and tells which rows each picture shares with
// the one before. Text rows that only moved, as when the start address
// glides, are taken from the picture before, not drawn again; a change of
// colours alone redraws nothing.
class FrameRenderer {
 public:
  const IndexedPicture& Render(const machine::Frame& frame);

 private:
  void RenderGraphics(const machine::Frame& frame);
  void RenderText(const machine::Frame& frame);

  // Rows of cells a text picture can show a part of.
  static constexpr int kRowsShown = 27;
  static constexpr int kRowBytes = 160;

  IndexedPicture picture_;
  // The text picture in picture_, if it is one: what its rows were drawn from.
  bool text_shown_ = false;
  int start_address_ = 0, preset_row_scan_ = 0;
  std::array<std::uint8_t, kRowsShown * kRowBytes> cells_{};
  // Rows with neither the cursor nor blinking text: their cells alone make them.
  std::array<bool, kRowsShown> plain_{};
  std::vector<std::uint8_t> scratch_;  // a line drawn afresh
};

// A 6-bit DAC intensity as an 8-bit one.
constexpr std::uint8_t Expand6(std::uint8_t v) {
  return static_cast<std::uint8_t>((v << 2) | (v >> 4));
}

}  // namespace host

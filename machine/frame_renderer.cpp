/*
 * Turns a frame's memory and registers into an RGB picture, choosing the path by video mode: 0x13
 * is drawn as pixels, any other mode as 80-column text. Both paths set the image's size and first
 * expand the DAC colours they need into a table, so their inner loops only look up and copy three
 * bytes a dot.
 */
#include "machine/frame_renderer.h"

#include "machine/rom.h"

namespace machine {
namespace {

constexpr int kTextColumns = 80;
constexpr int kCellWidth = 9;
constexpr int kCellHeight = 16;
constexpr int kScanLines = 400;
constexpr int kCells = kTextMemorySize / 2;

// The attribute controller's default map of the sixteen text colours.
constexpr std::uint8_t kAttributeToDac[16] = {0,  1,  2,  3,  4,  5,  20, 7,
                                              56, 57, 58, 59, 60, 61, 62, 63};

void RenderGraphics(const Frame& frame, RgbImage& image) {
  image.width = 320;
  image.height = 200;
  image.pixels.resize(320 * 200 * 3);
  std::uint8_t rgb[256][3];
  for (int i = 0; i < 256; ++i) {
    for (int c = 0; c < 3; ++c) rgb[i][c] = Expand6(frame.dac[3 * i + c]);
  }
  std::uint8_t* out = image.pixels.data();
  for (std::size_t i = 0; i < kFrameBufferSize; ++i) {
    const std::uint8_t* p = rgb[frame.memory[i]];
    *out++ = p[0];
    *out++ = p[1];
    *out++ = p[2];
  }
}

void RenderText(const Frame& frame, RgbImage& image) {
  image.width = kTextColumns * kCellWidth;
  image.height = kScanLines;
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height * 3);
  std::uint8_t rgb[16][3];
  for (int i = 0; i < 16; ++i) {
    for (int c = 0; c < 3; ++c) rgb[i][c] = Expand6(frame.dac[3 * kAttributeToDac[i] + c]);
  }
  // The VGA blinks the cursor every 8 frames and blinking text every 16.
  const bool cursor_on = (frame.number / 8) % 2 == 0;
  const bool blink_on = (frame.number / 16) % 2 == 0;
  // Bit 5 of the cursor start register turns the cursor off; its low five bits are the first scan
  // line, compared further down.
  const bool cursor_enabled = (frame.cursor_start & 0x20) == 0;
  std::uint8_t* out = image.pixels.data();
  for (int y = 0; y < kScanLines; ++y) {
    const int line = y + frame.preset_row_scan;
    const int row = line / kCellHeight, scan = line % kCellHeight;
    for (int column = 0; column < kTextColumns; ++column) {
      // The start address counts cells, not bytes, and the display wraps round at the end of text
      // memory.
      const int cell = (frame.start_address + row * kTextColumns + column) % kCells;
      const std::uint8_t ch = frame.memory[2 * cell];
      const std::uint8_t attribute = frame.memory[2 * cell + 1];
      std::uint8_t bits = kVgaFont8x16[ch * kCellHeight + scan];
      // Only the glyph vanishes in the off phase; the background stays. Bit 7 is spent on
      // blinking, which leaves the background three bits and eight colours.
      if ((attribute & 0x80) && !blink_on) bits = 0;
      if (cursor_enabled && cursor_on && cell == frame.cursor_location &&
          scan >= (frame.cursor_start & 0x1F) && scan <= (frame.cursor_end & 0x1F)) {
        // Set before the ninth dot is worked out, so the cursor is nine dots wide on line-drawing
        // characters and eight elsewhere.
        bits = 0xFF;
      }
      // Line-drawing characters carry their last column into the ninth dot.
      const bool ninth = (ch >= 0xC0 && ch <= 0xDF) ? (bits & 1) : false;
      // The nine dots from the left, each picking its colour without a branch.
      const std::uint8_t* colours[2] = {rgb[(attribute >> 4) & 0x07], rgb[attribute & 0x0F]};
      // The leftmost dot ends up in bit 8 and the ninth in bit 0: bits 0x81 with the ninth dot set
      // make 0x103.
      const unsigned dots = static_cast<unsigned>(bits) << 1 | ninth;
      for (int dot = kCellWidth - 1; dot >= 0; --dot, out += 3) {
        const std::uint8_t* p = colours[(dots >> dot) & 1];
        out[0] = p[0];
        out[1] = p[1];
        out[2] = p[2];
      }
    }
  }
}

}  // namespace

void RenderFrame(const Frame& frame, RgbImage& image) {
  if (frame.mode == 0x13) {
    RenderGraphics(frame, image);
  } else {
    RenderText(frame, image);
  }
}

}  // namespace machine

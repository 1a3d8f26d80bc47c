#include "host/display/frame_renderer.h"

#include <algorithm>
#include <cstring>

#include "machine/rom.h"

namespace host {
namespace {

using machine::Frame;
using machine::kFrameBufferSize;
using machine::kTextMemorySize;
using machine::kVgaFont8x16;

constexpr int kTextColumns = 80;
constexpr int kCellWidth = 9;
constexpr int kCellHeight = 16;
constexpr int kScanLines = 400;
constexpr int kCells = kTextMemorySize / 2;
constexpr std::size_t kLineBytes = kTextColumns * kCellWidth * 3;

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

// What a text frame's lines are drawn with besides its cells.
struct TextLook {
  std::array<std::uint8_t, 16 * 3> colours;
  bool cursor_on, blink_on;
};

TextLook LookOf(const Frame& frame) {
  TextLook look{};
  for (int i = 0; i < 16; ++i) {
    for (int c = 0; c < 3; ++c) {
      look.colours[3 * i + c] = Expand6(frame.dac[3 * kAttributeToDac[i] + c]);
    }
  }
  // The VGA blinks the cursor every 8 frames and blinking text every 16.
  look.cursor_on = (frame.cursor_start & 0x20) == 0 && (frame.number / 8) % 2 == 0;
  look.blink_on = (frame.number / 16) % 2 == 0;
  return look;
}

int CellAt(const Frame& frame, int row, int column) {
  return (frame.start_address + row * kTextColumns + column) % kCells;
}

void SizeForText(RgbImage& image) {
  image.width = kTextColumns * kCellWidth;
  image.height = kScanLines;
  image.pixels.resize(kLineBytes * kScanLines);
}

// Draws scan line y of the picture.
void DrawTextLine(const Frame& frame, const TextLook& look, int y, std::uint8_t* out) {
  const int line = y + frame.preset_row_scan;
  const int row = line / kCellHeight, scan = line % kCellHeight;
  for (int column = 0; column < kTextColumns; ++column) {
    const int cell = CellAt(frame, row, column);
    const std::uint8_t ch = frame.memory[2 * cell];
    const std::uint8_t attribute = frame.memory[2 * cell + 1];
    std::uint8_t bits = kVgaFont8x16[ch * kCellHeight + scan];
    if ((attribute & 0x80) && !look.blink_on) bits = 0;
    if (look.cursor_on && cell == frame.cursor_location && scan >= (frame.cursor_start & 0x1F) &&
        scan <= (frame.cursor_end & 0x1F)) {
      bits = 0xFF;
    }
    // Line-drawing characters carry their last column into the ninth dot.
    const bool ninth = (ch >= 0xC0 && ch <= 0xDF) ? (bits & 1) : false;
    // The nine dots from the left, each picking its colour without a branch.
    const std::uint8_t* colours[2] = {&look.colours[3 * ((attribute >> 4) & 0x07)],
                                      &look.colours[3 * (attribute & 0x0F)]};
    const unsigned dots = static_cast<unsigned>(bits) << 1 | ninth;
    for (int dot = kCellWidth - 1; dot >= 0; --dot, out += 3) {
      const std::uint8_t* p = colours[(dots >> dot) & 1];
      out[0] = p[0];
      out[1] = p[1];
      out[2] = p[2];
    }
  }
}

void RenderText(const Frame& frame, RgbImage& image) {
  SizeForText(image);
  const TextLook look = LookOf(frame);
  for (int y = 0; y < kScanLines; ++y) DrawTextLine(frame, look, y, &image.pixels[y * kLineBytes]);
}

}  // namespace

void RenderFrame(const Frame& frame, RgbImage& image) {
  if (frame.mode == 0x13) {
    RenderGraphics(frame, image);
  } else {
    RenderText(frame, image);
  }
}

const RgbImage& FrameRenderer::Render(const Frame& frame) {
  if (frame.mode == 0x13) {
    text_shown_ = false;
    RenderGraphics(frame, image_);
    return image_;
  }
  const TextLook look = LookOf(frame);
  std::array<std::uint8_t, kRowsShown * kRowBytes> cells;
  std::array<bool, kRowsShown> plain;
  for (int row = 0; row < kRowsShown; ++row) {
    std::uint8_t* out = &cells[row * kRowBytes];
    plain[row] = true;
    for (int column = 0; column < kTextColumns; ++column) {
      const int cell = CellAt(frame, row, column);
      out[2 * column] = frame.memory[2 * cell];
      out[2 * column + 1] = frame.memory[2 * cell + 1];
      if ((out[2 * column + 1] & 0x80) || (look.cursor_on && cell == frame.cursor_location)) {
        plain[row] = false;
      }
    }
  }

  // With the start address moved by whole rows, line y shows what line
  // y + shift showed, for the rows whose cells are the same.
  const int moved = frame.start_address - start_address_;
  const int rows_moved = moved / kTextColumns;
  const int shift = rows_moved * kCellHeight + frame.preset_row_scan - preset_row_scan_;
  const bool moved_only = text_shown_ && moved % kTextColumns == 0 && look.colours == colours_;
  std::array<bool, kRowsShown> kept{};
  for (int row = 0; moved_only && row < kRowsShown; ++row) {
    const int before = row + rows_moved;
    kept[row] = before >= 0 && before < kRowsShown && plain[row] && plain_[before] &&
                std::memcmp(&cells[row * kRowBytes], &cells_[before * kRowBytes], kRowBytes) == 0;
  }

  SizeForText(image_);
  auto line = [this](int y) { return &image_.pixels[y * kLineBytes]; };
  auto make = [&](int y) {
    const int from = y + shift;
    if (kept[(y + frame.preset_row_scan) / kCellHeight] && from >= 0 && from < kScanLines) {
      if (from != y) std::memmove(line(y), line(from), kLineBytes);
    } else {
      DrawTextLine(frame, look, y, line(y));
    }
  };
  // Lines taken from further down are taken before they are drawn over, and so up.
  if (shift > 0) {
    for (int y = 0; y < kScanLines; ++y) make(y);
  } else {
    for (int y = kScanLines - 1; y >= 0; --y) make(y);
  }

  text_shown_ = true;
  start_address_ = frame.start_address, preset_row_scan_ = frame.preset_row_scan;
  colours_ = look.colours;
  cells_ = cells;
  plain_ = plain;
  return image_;
}

}  // namespace host

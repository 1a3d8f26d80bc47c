#include "host/display/frame_renderer.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "machine/hardware/rom.h"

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
constexpr int kLineDots = kTextColumns * kCellWidth;
constexpr int kCells = kTextMemorySize / 2;
constexpr int kGraphicsWidth = 320, kGraphicsHeight = 200;

// The attribute controller's default map of the sixteen text colours.
constexpr std::uint8_t kAttributeToDac[16] = {0,  1,  2,  3,  4,  5,  20, 7,
                                              56, 57, 58, 59, 60, 61, 62, 63};

void Resize(IndexedPicture& picture, int width, int height) {
  picture.width = width;
  picture.height = height;
  picture.dots.resize(static_cast<std::size_t>(width) * height);
  picture.origin.assign(height, IndexedPicture::kDrawn);
  picture.changed.assign(height, {0, width});
}

// What a text frame's lines are drawn with besides its cells.
struct TextLook {
  bool cursor_on, blink_on;
};

// The VGA blinks the cursor every 8 frames and blinking text every 16.
constexpr int kCursorBlinkFrames = 8, kTextBlinkFrames = 16;

TextLook LookOf(const Frame& frame) {
  return {(frame.cursor_start & 0x20) == 0 && (frame.number / kCursorBlinkFrames) % 2 == 0,
          (frame.number / kTextBlinkFrames) % 2 == 0};
}

int CellAt(const Frame& frame, int row, int column) {
  return (frame.start_address + row * kTextColumns + column) % kCells;
}

// Draws scan line y of the picture as text colour numbers 0 to 15.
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
    const std::uint8_t colour[2] = {static_cast<std::uint8_t>((attribute >> 4) & 0x07),
                                    static_cast<std::uint8_t>(attribute & 0x0F)};
    const unsigned dots = static_cast<unsigned>(bits) << 1 | ninth;
    for (int dot = kCellWidth - 1; dot >= 0; --dot) *out++ = colour[(dots >> dot) & 1];
  }
}

}  // namespace

IndexedPicture::Columns DifferingColumns(const std::uint8_t* a, const std::uint8_t* b, int count) {
  int first = 0, end = count;
#if defined(__SSE2__)
  // Sixteen dots at a time from each end: a bit for each that is the same.
  auto same = [&](int at) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + at));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + at));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y)));
  };
  for (; first + 16 <= end; first += 16) {
    if (const unsigned differ = ~same(first) & 0xFFFF) {
      first += std::countr_zero(differ);
      break;
    }
  }
  for (; end - 16 >= first; end -= 16) {
    if (const unsigned differ = ~same(end - 16) & 0xFFFF) {
      end += std::bit_width(differ) - 16;
      break;
    }
  }
#else
  // Eight dots at a time from each end.
  auto word = [](const std::uint8_t* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
  };
  while (first + 8 <= end && word(a + first) == word(b + first)) first += 8;
  while (end - 8 >= first && word(a + end - 8) == word(b + end - 8)) end -= 8;
#endif
  while (first < end && a[first] == b[first]) ++first;
  while (end > first && a[end - 1] == b[end - 1]) --end;
  return first == end ? IndexedPicture::Columns{} : IndexedPicture::Columns{first, end};
}

void ToRgb(const IndexedPicture& picture, RgbImage& image) {
  image.width = picture.width;
  image.height = picture.height;
  image.pixels.resize(picture.dots.size() * 3);
  std::uint8_t* out = image.pixels.data();
  for (const std::uint8_t dot : picture.dots) {
    std::memcpy(out, &picture.colours[3 * dot], 3);
    out += 3;
  }
}

std::int64_t NextTextBlink(std::int64_t number) {
  static_assert(kTextBlinkFrames % kCursorBlinkFrames == 0);
  return (number / kCursorBlinkFrames + 1) * kCursorBlinkFrames;
}

void RenderFrame(const Frame& frame, RgbImage& image) {
  FrameRenderer renderer;
  ToRgb(renderer.Render(frame), image);
}

const IndexedPicture& FrameRenderer::Render(const Frame& frame) {
  ++picture_.number;
  if (frame.mode == 0x13) {
    RenderGraphics(frame);
  } else {
    RenderText(frame);
  }
  return picture_;
}

void FrameRenderer::RenderGraphics(const Frame& frame) {
  static_assert(kGraphicsWidth * kGraphicsHeight <= kFrameBufferSize);
  const bool follows = !text_shown_ && picture_.width == kGraphicsWidth;
  text_shown_ = false;
  Resize(picture_, kGraphicsWidth, kGraphicsHeight);
  for (int i = 0; i < 256; ++i) {
    for (int c = 0; c < 3; ++c) picture_.colours[3 * i + c] = Expand6(frame.dac[3 * i + c]);
  }
  for (int y = 0; y < kGraphicsHeight; ++y) {
    const std::uint8_t* row = &frame.memory[y * kGraphicsWidth];
    std::uint8_t* dots = &picture_.dots[y * kGraphicsWidth];
    if (!follows) {
      std::memcpy(dots, row, kGraphicsWidth);
      continue;
    }
    picture_.changed[y] = DifferingColumns(dots, row, kGraphicsWidth);
    if (picture_.changed[y].first == picture_.changed[y].end) {
      picture_.origin[y] = y;
    } else {
      std::memcpy(dots, row, kGraphicsWidth);
    }
  }
}

void FrameRenderer::RenderText(const Frame& frame) {
  picture_.colours.fill(0);
  for (int i = 0; i < 16; ++i) {
    for (int c = 0; c < 3; ++c) {
      picture_.colours[3 * i + c] = Expand6(frame.dac[3 * kAttributeToDac[i] + c]);
    }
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
  const bool follows = text_shown_;
  std::array<bool, kRowsShown> kept{};
  for (int row = 0; follows && moved % kTextColumns == 0 && row < kRowsShown; ++row) {
    const int before = row + rows_moved;
    kept[row] = before >= 0 && before < kRowsShown && plain[row] && plain_[before] &&
                std::memcmp(&cells[row * kRowBytes], &cells_[before * kRowBytes], kRowBytes) == 0;
  }

  Resize(picture_, kLineDots, kScanLines);
  scratch_.resize(kLineDots);
  auto line = [this](int y) { return &picture_.dots[y * kLineDots]; };
  // A line that comes out as it was keeps its place, and of the others the
  // part that changed is told, so that whoever shows the picture can leave
  // the rest alone.
  auto take = [&](int y, const std::uint8_t* dots, int from) {
    picture_.changed[y] = DifferingColumns(line(y), dots, kLineDots);
    if (picture_.changed[y].first == picture_.changed[y].end) {
      picture_.origin[y] = y;
    } else {
      std::memmove(line(y), dots, kLineDots);
      picture_.origin[y] = from;
    }
  };
  auto make = [&](int y) {
    const int from = y + shift;
    if (kept[(y + frame.preset_row_scan) / kCellHeight] && from >= 0 && from < kScanLines) {
      if (from == y) {
        picture_.origin[y] = y;
        picture_.changed[y] = {};
      } else {
        take(y, line(from), from);
      }
    } else if (follows) {
      DrawTextLine(frame, look, y, scratch_.data());
      take(y, scratch_.data(), IndexedPicture::kDrawn);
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
  cells_ = cells;
  plain_ = plain;
}

}  // namespace host

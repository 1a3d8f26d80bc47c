#include "host/window/window_note.h"

#include <algorithm>

#include "machine/hardware/rom.h"

namespace host {
namespace {

constexpr int kCellWidth = 8, kCellHeight = 16;
constexpr int kBorder = 4;  // dots of box around the text, at scale 1
constexpr std::uint8_t kText[3] = {0xAA, 0xAA, 0xAA};
constexpr std::uint8_t kBox[3] = {0x00, 0x00, 0xAA};

// The text mode's 400 lines to the area's height, at least one.
int ScaleFor(int area_height) {
  return std::max(1, area_height / 400);
}

}  // namespace

void WindowNote::Set(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  scale_ = 0;
  ++version_;
}

const RgbImage* WindowNote::Picture(int area_height) {
  if (text_.empty()) return nullptr;
  const int scale = ScaleFor(area_height);
  if (scale == scale_) return &picture_;
  scale_ = scale;
  ++version_;
  const int width = static_cast<int>(text_.size()) * kCellWidth + 2 * kBorder;
  const int height = kCellHeight + 2 * kBorder;
  picture_.width = width * scale;
  picture_.height = height * scale;
  picture_.pixels.assign(static_cast<std::size_t>(picture_.width) * picture_.height * 3, 0);
  for (int y = 0; y < picture_.height; ++y) {
    for (int x = 0; x < picture_.width; ++x) {
      const int dx = x / scale - kBorder, dy = y / scale - kBorder;
      bool lit = false;
      if (dx >= 0 && dy >= 0 && dx < width - 2 * kBorder && dy < kCellHeight) {
        const auto ch = static_cast<std::uint8_t>(text_[dx / kCellWidth]);
        lit = (machine::kVgaFont8x16[ch * kCellHeight + dy] << (dx % kCellWidth)) & 0x80;
      }
      std::copy_n(lit ? kText : kBox, 3,
                  &picture_.pixels[(static_cast<std::size_t>(y) * picture_.width + x) * 3]);
    }
  }
  return &picture_;
}

SDL_Rect WindowNote::Place(const SDL_Rect& area) const {
  // In the top right corner, a cell's width in, where the show's text
  // screens are mostly blank.
  const int margin = kCellWidth * scale_;
  const int width = std::min(picture_.width, area.w - margin);
  return {area.x + area.w - margin - width, area.y + margin, width,
          std::min(picture_.height, area.h - margin)};
}

}  // namespace host

/*
 * Draws the icon as a small indexed picture and enlarges it to the size asked for. Grid lays down
 * the background, the bars and then the letters, reading their shapes from the VGA font through
 * Lit; AppIcon scales the result to 32-bit pixels and repacks them as three bytes each.
 */
#include "host/window/app_icon.h"

#include <string_view>

#include "host/display/sharp_scaler.h"
#include "machine/hardware/rom.h"

namespace host {
namespace {

constexpr int kGrid = 24;  // dots across and down
constexpr int kCellWidth = 8, kCellHeight = 16;
// The rows of the font's cells the capitals use.
constexpr int kFirstRow = 2, kRows = 12;
constexpr std::string_view kInitials = "DF";

// These values are the dots' palette indices, so their order has to match the rows of kColours.
enum Colour : std::uint8_t { kScreen, kBar, kBarLight, kLetter, kShadow };
constexpr std::uint8_t kColours[][3] = {
    {0x10, 0x14, 0x68},  // screen
    {0xE8, 0x50, 0x90},  // bar
    {0xFF, 0xA8, 0xCC},  // bar's lit edge
    {0xFF, 0xE8, 0x50},  // letter
    {0xB0, 0x40, 0x00},  // letter's shadow
};

// Places outside the letter count as unlit, so the shadow test may ask one row above it. The font
// keeps the leftmost dot in the top bit, and shifting by x brings the wanted one there.
bool Lit(char letter, int x, int y) {
  if (x < 0 || y < 0 || x >= kCellWidth || y >= kRows) return false;
  const auto ch = static_cast<std::uint8_t>(letter);
  return (machine::kVgaFont8x16[ch * kCellHeight + kFirstRow + y] << x) & 0x80;
}

IndexedPicture Grid() {
  IndexedPicture picture;
  picture.width = picture.height = kGrid;
  picture.number = 1;
  picture.origin.assign(kGrid, IndexedPicture::kDrawn);
  for (std::size_t c = 0; c < std::size(kColours); ++c) {
    for (int i = 0; i < 3; ++i) picture.colours[c * 3 + i] = kColours[c][i];
  }
  picture.dots.assign(kGrid * kGrid, kScreen);
  auto dot = [&](int x, int y) -> std::uint8_t& { return picture.dots[y * kGrid + x]; };
  for (int x = 0; x < kGrid; ++x) {
    for (int y : {1, 20}) dot(x, y) = kBarLight;
    for (int y : {2, 21}) dot(x, y) = kBar;
  }
  // Two letters 8 dots wide leave (24 - 16) / 2 = 4 on the left; 12 rows leave 6 above. The
  // letters thus fill rows 6 to 17, with row 18 for the shadow, clear of the bar at 20.
  const int left = (kGrid - kCellWidth * static_cast<int>(kInitials.size())) / 2;
  const int top = (kGrid - kRows) / 2;
  for (int y = 0; y < kRows + 1; ++y) {
    for (int x = 0; x < kGrid - left; ++x) {
      auto lit = [&](int dx, int dy) {
        const int at = x - dx;
        if (at < 0) return false;
        const auto c = static_cast<std::size_t>(at / kCellWidth);
        return c < kInitials.size() && Lit(kInitials[c], at % kCellWidth, y - dy);
      };
      // The letter is tested first, so a shadow, one dot right and down of it, never covers a lit
      // dot.
      if (lit(0, 0)) {
        dot(left + x, top + y) = kLetter;
      } else if (lit(1, 1)) {
        dot(left + x, top + y) = kShadow;
      }
    }
  }
  return picture;
}

}  // namespace

RgbImage AppIcon(int size) {
  std::vector<std::uint32_t> scaled(static_cast<std::size_t>(size) * size);
  // The shifts 16, 8 and 0 place red, green and blue, and the loop below unpacks them the same
  // way.
  SharpScaler scaler(PixelLayout{16, 8, 0, 0});
  scaler.Scale(Grid(), scaled.data(), size, size, size * 4);
  RgbImage icon;
  icon.width = icon.height = size;
  icon.pixels.resize(scaled.size() * 3);
  for (std::size_t i = 0; i < scaled.size(); ++i) {
    icon.pixels[i * 3] = static_cast<std::uint8_t>(scaled[i] >> 16);
    icon.pixels[i * 3 + 1] = static_cast<std::uint8_t>(scaled[i] >> 8);
    icon.pixels[i * 3 + 2] = static_cast<std::uint8_t>(scaled[i]);
  }
  return icon;
}

}  // namespace host

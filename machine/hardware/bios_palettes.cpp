#include "machine/hardware/bios_palettes.h"

namespace machine {
namespace {

void Put(DacTable& dac, int i, int r, int g, int b) {
  dac[3 * i] = static_cast<std::uint8_t>(r);
  dac[3 * i + 1] = static_cast<std::uint8_t>(g);
  dac[3 * i + 2] = static_cast<std::uint8_t>(b);
}

// An EGA colour number is rgbRGB: the upper-case bits add 42, the lower 21.
int EgaComponent(int colour, int high_bit, int low_bit) {
  return 42 * ((colour >> high_bit) & 1) + 21 * ((colour >> low_bit) & 1);
}

}  // namespace

DacTable TextModeDefaultDac() {
  DacTable dac{};
  for (int i = 0; i < 64; ++i) {
    Put(dac, i, EgaComponent(i, 2, 5), EgaComponent(i, 1, 4), EgaComponent(i, 0, 3));
  }
  return dac;
}

DacTable Mode13DefaultDac() {
  DacTable dac{};
  // The sixteen CGA colours, as the attribute map shows them in text mode.
  static constexpr int kCgaToEga[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};
  for (int i = 0; i < 16; ++i) {
    int c = kCgaToEga[i];
    Put(dac, i, EgaComponent(c, 2, 5), EgaComponent(c, 1, 4), EgaComponent(c, 0, 3));
  }
  static constexpr int kGreys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
  for (int i = 0; i < 16; ++i) Put(dac, 16 + i, kGreys[i], kGreys[i], kGreys[i]);

  // Nine hue wheels of 24 steps (blue, magenta, red, yellow, green, cyan):
  // three intensities, each in three saturations, given by their five levels.
  static constexpr int kLevels[9][5] = {
      {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
      {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
      {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
  };
  int entry = 32;
  for (const auto& l : kLevels) {
    const int lo = l[0], hi = l[4];
    for (int s = 0; s < 4; ++s) Put(dac, entry++, s == 0 ? lo : l[s], lo, hi);  // blue to magenta
    for (int s = 0; s < 4; ++s) Put(dac, entry++, hi, lo, l[4 - s]);            // to red
    for (int s = 0; s < 4; ++s) Put(dac, entry++, hi, s == 0 ? lo : l[s], lo);  // to yellow
    for (int s = 0; s < 4; ++s) Put(dac, entry++, l[4 - s], hi, lo);            // to green
    for (int s = 0; s < 4; ++s) Put(dac, entry++, lo, hi, s == 0 ? lo : l[s]);  // to cyan
    for (int s = 0; s < 4; ++s) Put(dac, entry++, lo, l[4 - s], hi);            // back to blue
  }
  return dac;  // entries 248..255 stay black
}

}  // namespace machine

#include "picture/big_scroller.h"

#include "machine/hardware/display_adapter.h"
#include "picture/picture_scene.h"

namespace picture {

std::uint8_t FontTable[kFontTableSize];
std::int16_t PulseLevelA;
std::int16_t PulseLevelB;
std::uint8_t PulseRising;

namespace {

constexpr std::uint16_t kFontOffset = 0xFA6E;
constexpr int kEdge = 319;
constexpr int kLowerBandTop = 166;  // every other row down to 180
constexpr int kUpperBandTop = 15;   // rows 15..22
constexpr std::uint8_t kLowerBandFirstColour = 247;
// The upper band climbs to the brightest entry at row 5 and falls back.
constexpr std::uint8_t kUpperBandColours[8] = {250, 251, 252, 253, 254, 255, 254, 253};
constexpr std::int16_t kPulseLow = 20;
constexpr std::int16_t kPulseHigh = 40;

void Plot(int x, int y, std::uint8_t colour) {
  machine::FrameBuffer()[320 * y + x] = colour;
}

void StepPulse() {
  std::int16_t a = PulseLevelA, b = PulseLevelB;
  if (PulseRising == 1) {
    ++a;
    --b;
  } else {
    --a;
    ++b;
  }
  // Only A turns the direction; B is merely held inside the range.
  if (a <= kPulseLow) {
    a = kPulseLow;
    PulseRising = 1;
  }
  if (a >= kPulseHigh) {
    a = kPulseHigh;
    PulseRising = 0;
  }
  if (b <= kPulseLow) b = kPulseLow;
  if (b >= kPulseHigh) b = kPulseHigh;
  PulseLevelA = a;
  PulseLevelB = b;
}

void SetPulseEntry(std::uint8_t entry, int r, int g, int b) {
  machine::SetDacEntry(entry, static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                       static_cast<std::uint8_t>(b));
}

// 250, 252, 254 are a red, a blue and a green on A; 251, 253, 255 the same
// on B; 247..249 mix the two.
void WritePulseColours() {
  const int a = PulseLevelA, b = PulseLevelB;
  SetPulseEntry(247, b, a - 5, a - 15);
  SetPulseEntry(248, a, a - 15, a - 5);
  SetPulseEntry(249, b, b - 15, b - 5);
  SetPulseEntry(250, a + 5, a - 10, a - 10);
  SetPulseEntry(252, a - 10, a - 10, a + 5);
  SetPulseEntry(254, a - 10, a + 5, a - 10);
  SetPulseEntry(251, b + 2, b - 8, b - 8);
  SetPulseEntry(253, b - 5, b - 5, b + 5);
  SetPulseEntry(255, b - 10, b + 5, b - 10);
}

}  // namespace

// The offset is 16 bits wide: past glyph 127 it wraps to the start of the
// segment, which is no font, but nothing draws those glyphs.
void CaptureFont() {
  for (int g = 0; g < 256; ++g) {
    for (int r = 0; r < 8; ++r) {
      FontTable[8 * g + r] = machine::RomByte(static_cast<std::uint16_t>(kFontOffset + 8 * g + r));
    }
  }
}

void DrawScrollerColumn(std::int16_t column) {
  const int k = (column - 1) / 8 + 1;
  const int j = (column - 1) % 8;
  const std::uint8_t* glyph = &FontTable[8 * CurrentMessage[k]];
  const std::uint8_t mask = static_cast<std::uint8_t>(0x80 >> j);
  for (int r = 0; r < 8; ++r) {
    const bool set = (glyph[r] & mask) != 0;
    Plot(kEdge, kLowerBandTop + 2 * r,
         set ? static_cast<std::uint8_t>(kLowerBandFirstColour + r) : std::uint8_t{0});
  }
  for (int r = 0; r < 8; ++r) {
    const bool set = (glyph[r] & mask) != 0;
    Plot(kEdge, kUpperBandTop + r, set ? kUpperBandColours[r] : std::uint8_t{0});
  }
  StepPulse();
  WritePulseColours();
}

}  // namespace picture

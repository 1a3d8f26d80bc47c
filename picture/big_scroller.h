#pragma once

#include <cstdint>

// The picture scene's big text scroller: columns of an 8 x 8 font drawn at the
// right edge of two text bands, and the colour pulse of DAC entries 247..255
// that colours them and the bars.
namespace picture {

// 256 glyphs of 8 row bytes, top row first, bit 7 the leftmost pixel.
inline constexpr int kFontTableSize = 256 * 8;
extern std::uint8_t FontTable[kFontTableSize];

// The pulse: two levels swinging between 20 and 40 in opposite directions;
// PulseRising is 1 while PulseLevelA climbs.
extern std::int16_t PulseLevelA;
extern std::int16_t PulseLevelB;
extern std::uint8_t PulseRising;

// Fills FontTable from the ROM font at F000:FA6E.
void CaptureFont();
// Draws column `column` (from 1) of CurrentMessage at x = 319 of both bands
// and advances the pulse one step.
void DrawScrollerColumn(std::int16_t column);

}  // namespace picture

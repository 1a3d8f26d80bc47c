#pragma once

#include <array>
#include <cstdint>

#include "machine/hardware/display_adapter.h"

// The first 64 DAC entries as the program found them, shown at any of 64
// brightness levels.
namespace palette {

extern std::array<machine::PaletteEntry, 64> BasePalette;

void CaptureBasePalette();
void SetPaletteLevel(std::uint8_t level);
void FadeOut(std::uint8_t pause_ms);
void FadeIn(std::uint8_t pause_ms);

}  // namespace palette

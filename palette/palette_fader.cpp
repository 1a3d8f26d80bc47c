/*
 * Scales a saved copy of the first 64 DAC entries, so rounding never builds up from one level to
 * the next. CaptureBasePalette has to run before a fade, or the zeroed copy shows black.
 */
#include "palette/palette_fader.h"

#include "machine/dos/console.h"

namespace palette {

std::array<machine::PaletteEntry, 64> BasePalette{};

void CaptureBasePalette() {
  for (int i = 0; i < 64; ++i) BasePalette[i] = machine::GetDacEntry(static_cast<std::uint8_t>(i));
}

void SetPaletteLevel(std::uint8_t level) {
  // Level 63 returns the component unchanged; 40 at level 31 gives 1240 / 63 = 19.
  auto scale = [level](std::uint8_t c) {
    return static_cast<std::uint8_t>(static_cast<std::uint16_t>(c * level) / 63);
  };
  for (int i = 0; i < 64; ++i) {
    const machine::PaletteEntry& e = BasePalette[i];
    machine::SetDacEntry(static_cast<std::uint8_t>(i), scale(e.r), scale(e.g), scale(e.b));
  }
}

void FadeOut(std::uint8_t pause_ms) {
  for (int level = 63; level >= 0; --level) {
    SetPaletteLevel(static_cast<std::uint8_t>(level));
    machine::PauseMs(pause_ms);
  }
}

void FadeIn(std::uint8_t pause_ms) {
  for (int level = 0; level <= 63; ++level) {
    SetPaletteLevel(static_cast<std::uint8_t>(level));
    machine::PauseMs(pause_ms);
  }
}

}  // namespace palette

#include "logo/logo_scene.h"

#include <algorithm>
#include <cstddef>

#include "logo/colour_code_writer.h"
#include "machine/dos/console.h"
#include "machine/hardware/display_adapter.h"
#include "palette/palette_fader.h"
#include "resources/resources.h"

namespace logo {
namespace {

constexpr std::size_t kWindowBytes = 80 * 25 * 2;
// Six blank rows between the two screens, so that the way between them
// passes through black.
constexpr std::size_t kCopyOffset = 31 * 80 * 2;
constexpr int kScanLinesPerRow = 16;
constexpr int kCellsPerRow = 80;
constexpr std::uint16_t kLastPosition = 500;
constexpr std::int16_t kStep = 4;
constexpr std::uint16_t kRestMs = 1000;
constexpr std::uint8_t kFadePauseMs = 10;

}  // namespace

std::uint16_t ScrollPosition = 0;
std::int16_t ScrollStep = 0;

void DrawLogoScreens() {
  WriteColourCoded(resources::LogoScreenA);
  std::uint8_t* text = machine::TextMemory();
  std::copy_n(text, kWindowBytes, text + kCopyOffset);
  WriteColourCoded(resources::LogoScreenB);
  machine::PlaceCursor(10, 15);
}

void LogoScene() {
  DrawLogoScreens();
  palette::FadeIn(kFadePauseMs);
  ScrollPosition = 0;
  ScrollStep = kStep;
  for (;;) {
    ScrollPosition = static_cast<std::uint16_t>(ScrollPosition + ScrollStep);
    if (ScrollPosition == 0 || ScrollPosition >= kLastPosition) {
      machine::PauseMs(kRestMs);
      ScrollStep = static_cast<std::int16_t>(-ScrollStep);
    }
    // The start address goes in while the frame is shown and the row scan
    // during the retrace after it, so the next frame takes both together.
    machine::WaitRetraceEnd();
    machine::SetStartAddress(
        static_cast<std::uint16_t>(ScrollPosition / kScanLinesPerRow * kCellsPerRow));
    machine::WaitRetraceStart();
    machine::SetPresetRowScan(static_cast<std::uint8_t>(ScrollPosition % kScanLinesPerRow));
    if (machine::KeyWaiting()) break;
  }
  palette::FadeOut(kFadePauseMs);
}

}  // namespace logo

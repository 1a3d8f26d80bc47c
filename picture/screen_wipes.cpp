#include "picture/screen_wipes.h"

#include <cstdint>

#include "machine/dos/console.h"
#include "machine/hardware/display_adapter.h"

namespace picture {
namespace {

constexpr std::uint8_t kCleared = 0;
constexpr std::uint8_t kWipeColour = 2;
// Offsets of the middle line's rows 99 and 100, and the line phases' mirror:
// a -> 64000 - a centres the line on column 160.
constexpr int kRow99 = 31680;
constexpr int kRow100 = 32000;
constexpr int kLineMirror = 32320;
constexpr int kPointMirror = 63999;

void Fill(std::uint8_t colour) {
  std::uint8_t* fb = machine::FrameBuffer();
  for (int a = 0; a < 64000; ++a) fb[a] = colour;
}

void LineStep(int x, std::uint8_t colour) {
  std::uint8_t* fb = machine::FrameBuffer();
  fb[kRow99 + x] = colour;
  fb[kRow100 + x] = colour;
  fb[kLineMirror - x] = colour;
  fb[kRow100 - x] = colour;
}

// Clears from the edges to the middle line, then the line to a dot.
void Collapse(std::uint16_t pause_between_phases) {
  std::uint8_t* fb = machine::FrameBuffer();
  for (int y = 0; y <= 98; ++y) {
    for (int x = 0; x <= 319; ++x) {
      fb[320 * y + x] = kCleared;
      fb[kPointMirror - (320 * y + x)] = kCleared;
    }
    machine::PauseMs(5);
  }
  machine::PauseMs(pause_between_phases);
  for (int x = 0; x <= 158; ++x) {
    LineStep(x, kCleared);
    machine::PauseMs(2);
  }
  machine::PauseMs(80);
}

void SetUpWhite() {
  machine::SetVideoMode(0x13);
  machine::SetDacEntry(0, 0, 0, 0);
  machine::SetDacEntry(kWipeColour, 255, 255, 255);  // the DAC keeps 63 of each
}

}  // namespace

void OpeningWipe() {
  SetUpWhite();
  Fill(kCleared);
  machine::PauseMs(50);
  for (int x = 160; x >= 0; --x) {
    LineStep(x, kWipeColour);
    machine::PauseMs(1);
  }
  std::uint8_t* fb = machine::FrameBuffer();
  for (int y = 100; y >= 0; --y) {
    for (int x = 319; x >= 0; --x) {
      fb[320 * y + x] = kWipeColour;
      fb[kPointMirror - (320 * y + x)] = kWipeColour;
    }
    machine::PauseMs(1);
  }
  for (int v = 63; v >= 0; --v) {
    const auto level = static_cast<std::uint8_t>(v);
    machine::SetDacEntry(kWipeColour, level, level, level);
    machine::PauseMs(5);
  }
}

void ClosingWipe() {
  machine::SetDacEntry(0, 0, 0, 0);
  Collapse(5);
}

void WhiteClosingWipe() {
  SetUpWhite();
  Fill(kWipeColour);
  Collapse(50);
}

}  // namespace picture

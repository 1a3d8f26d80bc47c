/*
 * Runs a scene that is drawn once and then animated in place: each frame shifts pixels already in
 * the frame buffer and adds one new text column at the right edge. SetUpPictureScene has to come
 * first, since it resets the phase, message and column counters that the frames share and advance.
 */
#include "picture/picture_scene.h"

#include <algorithm>

#include "machine/hardware/display_adapter.h"
#include "picture/big_scroller.h"
#include "picture/picture_bands.h"
#include "picture/screen_wipes.h"
#include "resources/resources.h"

namespace picture {

std::uint8_t MessageNumber;
std::uint8_t WobbleMode;
machine::Real6 WobblePhase;
std::int16_t WobbleOffset;
std::int16_t ScrollColumn;
machine::ShortString<255> CurrentMessage;

namespace {

constexpr machine::Real6 kWobbleAmplitude = 5;
constexpr machine::Real6 kWobbleStep = 0.09;
constexpr machine::Real6 kWobbleLimit = 6.2;
constexpr int kPictureLeft = 91;
constexpr int kPictureTop = 50;

void Plot(int x, int y, std::uint8_t colour) {
  machine::FrameBuffer()[320 * y + x] = colour;
}

void DrawPicture() {
  for (std::size_t r = 0; r < resources::kPictureRows; ++r) {
    for (std::size_t k = 0; k < resources::kPictureColumns; ++k) {
      const std::uint8_t colour = resources::ScenePicture[r][k];
      if (colour != 0)
        Plot(kPictureLeft + static_cast<int>(k), kPictureTop + static_cast<int>(r), colour);
    }
  }
}

// The bars sit in the pulse's entries, still black here; the first frame
// lights them.
void DrawBars() {
  // No band shift touches these rows, so drawing them once lasts the whole scene.
  for (int x = 0; x < 320; ++x) {
    Plot(x, 35, 250);
    Plot(x, 36, 251);
    Plot(x, 150, 252);
    Plot(x, 151, 253);
  }
  for (int x = 0; x < 320; ++x) {
    Plot(x, 1, 250);
    Plot(x, 2, 248);
    Plot(x, 3, 251);
    Plot(x, 4, 249);
    Plot(x, 199, 250);
    Plot(x, 198, 248);
    Plot(x, 197, 251);
    Plot(x, 196, 249);
  }
}

void AdvanceWobble() {
  WobblePhase = machine::RealAdd(WobblePhase, kWobbleStep);
  // The phase runs from 0 to 6.12 over 69 frames; the next step, 6.21, passes the limit, restarts
  // the sine and swaps modes 1 and 2.
  if (machine::RealCompare(WobblePhase, kWobbleLimit) > 0) {
    WobblePhase = 0;
    if (++WobbleMode == 3) WobbleMode = 1;
  }
}

// Copied every frame: the length byte and that many characters; bytes past
// the length keep whatever an earlier message left there.
void LoadCurrentMessage() {
  const machine::ShortString<255>& message = resources::ScrollMessages[MessageNumber - 1];
  CurrentMessage.length = message.length;
  std::copy_n(message.chars.begin(), message.length, CurrentMessage.chars.begin());
}

void AdvanceColumn() {
  ++ScrollColumn;
  // A 10-character message has columns 1..80; at 81 the next message takes over, and the following
  // frame loads it before drawing its column 1.
  if (ScrollColumn > 8 * CurrentMessage.length) {
    ScrollColumn = 1;
    if (++MessageNumber == 4) MessageNumber = 1;
  }
}

}  // namespace

void SetUpPictureScene() {
  MessageNumber = 1;
  WobbleMode = 1;
  WobblePhase = 0;
  // Both levels start below the pulse's range: the first frame's step clamps them to 20 and turns
  // A upward.
  PulseLevelA = 0;
  PulseLevelB = 8;
  PulseRising = 0;
  CaptureFont();
  machine::SetVideoMode(0x13);
  OpeningWipe();
  std::uint8_t* fb = machine::FrameBuffer();
  for (int a = 0; a < 64000; ++a) fb[a] = 0;
  for (int i = 0; i < 256; ++i) machine::SetDacEntry(static_cast<std::uint8_t>(i), 0, 0, 0);
  for (const resources::PaletteRecord& p : resources::ScenePaletteTable) {
    machine::SetDacEntry(p.index, p.r, p.g, p.b);
  }
  DrawPicture();
  DrawBars();
  ScrollColumn = 1;
}

void RunPictureFrame() {
  // Phase 1.53 gives 4.99, truncated to 4; in the sine's second half the offset turns negative and
  // both moves reverse.
  WobbleOffset = machine::RealTruncate(
      machine::RealMultiply(machine::RealSine(WobblePhase), kWobbleAmplitude));
  // The moves start with the retrace, so a pass fits in one display frame.
  machine::WaitRetraceEnd();
  machine::WaitRetraceStart();
  ShiftTextBands();
  ShiftPictureBands();
  AdvanceWobble();
  LoadCurrentMessage();
  DrawScrollerColumn(ScrollColumn);
  AdvanceColumn();
}

void PictureScene() {
  SetUpPictureScene();
  for (;;) {
    // Runs before the key test, so a key already waiting still gets one frame.
    RunPictureFrame();
    if (machine::KeyWaiting()) {
      machine::TakeKey();
      return;
    }
  }
}

}  // namespace picture

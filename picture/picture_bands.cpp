#include "picture/picture_bands.h"

#include <cstdint>

#include "machine/dos/console.h"
#include "machine/hardware/display_adapter.h"
#include "picture/picture_scene.h"

namespace picture {
namespace {

constexpr int kRowBytes = 320;
constexpr int kTextBandRows = 9;
constexpr int kTextRun = 319;
constexpr int kUpperPictureTop = 50;
constexpr int kUpperPictureRows = 45;
constexpr int kLowerPictureTop = 95;
constexpr int kLowerPictureRows = 47;
constexpr int kPictureRun = 282;
// Runs moving right start at x = 90 and carry on into the next row.
constexpr int kRightRunStart = 90;

void Copy(int source, int destination, int n) {
  std::uint8_t* fb = machine::FrameBuffer();
  machine::CopyBytes(fb + source, fb + destination, n);
}

// Moves each row's run by o (positive: right) in memory order.
void MoveRight(int top, int rows, int o) {
  for (int j = 0; j < rows; ++j) {
    const int destination = kRowBytes * (top + j) + kRightRunStart;
    Copy(destination - o, destination, kPictureRun);
  }
}

void MoveLeft(int top, int rows, int o) {
  for (int j = 0; j < rows; ++j) {
    const int destination = kRowBytes * (top + j);
    Copy(destination + o, destination, kPictureRun);
  }
}

}  // namespace

// The runs are linear: the upper band's run of 319 bytes from x = 2 takes the
// next row's first pixel into x = 318. Rows are moved top-down, so that pixel
// is taken before its own row moves, and the band's even columns stay black.
void ShiftTextBands() {
  for (int i = 1; i <= kTextBandRows; ++i) {
    const int lower = kRowBytes * (164 + 2 * i);
    Copy(lower + 1, lower, kTextRun);
    const int upper = kRowBytes * (14 + i);
    Copy(upper + 2, upper, kTextRun);
  }
}

void ShiftPictureBands() {
  const int o = WobbleOffset;
  if (WobbleMode == 1) {
    MoveRight(kUpperPictureTop, kUpperPictureRows, o);
    MoveLeft(kLowerPictureTop, kLowerPictureRows, o);
  } else {
    MoveLeft(kUpperPictureTop, kUpperPictureRows, o);
    MoveRight(kLowerPictureTop, kLowerPictureRows, o);
  }
}

}  // namespace picture

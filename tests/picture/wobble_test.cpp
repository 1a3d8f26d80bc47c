#include <gtest/gtest.h>

#include <vector>

#include "machine/hardware/display_adapter.h"
#include "picture/picture_scene.h"
#include "tests/picture/picture_scene_fixture.h"

namespace {

using picture_testing::CurrentScreen;
using picture_testing::PictureSceneTest;
using picture_testing::Pixel;
using picture_testing::Screen;

// The offsets of one cycle's 69 frames, as runs of (offset, frames).
std::vector<int> CycleOffsets() {
  const int runs[][2] = {{0, 3},   {1, 2},  {2, 3},  {3, 3},  {4, 14}, {3, 3},
                         {2, 3},   {1, 2},  {0, 5},  {-1, 2}, {-2, 3}, {-3, 3},
                         {-4, 14}, {-3, 3}, {-2, 3}, {-1, 2}, {0, 1}};
  std::vector<int> offsets;
  for (auto [offset, frames] : runs) offsets.insert(offsets.end(), frames, offset);
  return offsets;
}

TEST_F(PictureSceneTest, WobbleRepeatsEvery69FramesAndSwapsDirections) {
  const std::vector<int> cycle = CycleOffsets();
  ASSERT_EQ(cycle.size(), 69u);
  for (int f = 1; f <= 3 * 69; ++f) {
    const int mode = picture::WobbleMode;
    picture::RunPictureFrame();
    ASSERT_EQ(picture::WobbleOffset, cycle[(f - 1) % 69]) << "frame " << f;
    ASSERT_EQ(mode, (f - 1) / 69 % 2 + 1) << "frame " << f;
  }
}

// A pattern over the picture area, so that a move shows wherever the picture
// has lettering or not. Row 95 stays empty, as the picture's row 45 is: the
// upper half's last run spills into its first 52 pixels.
void PaintPictureArea() {
  std::uint8_t* fb = machine::FrameBuffer();
  for (int y = 50; y <= 140; ++y) {
    if (y == 95) continue;
    for (int x = 93; x <= 224; ++x)
      fb[320 * y + x] = static_cast<std::uint8_t>(11 + (7 * x + 13 * y) % 150);
  }
}

// Whether the upper half stands `upper` pixels right of where it was painted
// and the lower half `lower` pixels right (negative: left).
void ExpectHalvesMoved(const Screen& painted, int upper, int lower) {
  for (int y = 50; y <= 140; ++y) {
    if (y == 95) continue;
    const int shift = y < 95 ? upper : lower;
    for (int x = 93; x <= 224; ++x) {
      ASSERT_EQ(Pixel(x + shift, y), painted[320 * y + x]) << x << "," << y;
    }
  }
}

TEST_F(PictureSceneTest, HalvesDriftNinetyPixelsApartAndComeBackExactly) {
  PaintPictureArea();
  const Screen painted = CurrentScreen();
  auto between_text_bands = [](const Screen& s) {
    return std::vector<std::uint8_t>(s.begin() + 320 * 24, s.begin() + 320 * 166);
  };
  int frame = 0;
  for (int m = 1; m <= 4; ++m) {
    SCOPED_TRACE(m);
    RunFrames(35);  // frames 33 to 38 of a cycle stand farthest out
    frame += 35;
    const int away = m % 2 == 1 ? 90 : -90;  // mode 1 moves the upper half right
    ExpectHalvesMoved(painted, away, -away);
    RunFrames(69 - 35);
    frame += 69 - 35;
    ASSERT_TRUE(between_text_bands(CurrentScreen()) == between_text_bands(painted))
        << "after frame " << frame;
  }
}

}  // namespace

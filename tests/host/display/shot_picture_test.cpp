#include "host/display/shot_picture.h"

#include <gtest/gtest.h>

#include <array>

#include "machine/hardware/bios_palettes.h"

namespace {

using host::RgbImage;

std::array<int, 3> At(const RgbImage& image, int x, int y) {
  const std::uint8_t* p = image.pixels.data() + (y * image.width + x) * 3;
  return {p[0], p[1], p[2]};
}

// A graphics frame of four quarters, each its own colour, and a text frame
// with one white block in its top left cell.
machine::Frame Quarters() {
  machine::Frame f;
  f.mode = 0x13;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) f.memory[y * 320 + x] = (y >= 100) * 2 + (x >= 160);
  }
  const int colours[4][3] = {{63, 0, 0}, {0, 63, 0}, {0, 0, 63}, {63, 63, 63}};
  for (int c = 0; c < 4; ++c) {
    for (int k = 0; k < 3; ++k) f.dac[c * 3 + k] = colours[c][k];
  }
  return f;
}

machine::Frame Block() {
  machine::Frame f;
  f.mode = 3;
  f.dac = machine::TextModeDefaultDac();
  f.cursor_start = 0x20;
  for (std::size_t i = 0; i < machine::kTextMemorySize; i += 2) f.memory[i + 1] = 0x07;
  f.memory[0] = 0xDB;
  f.memory[1] = 0x0F;
  return f;
}

// Each mode fills the whole 4:3 picture, the quarters meeting in its middle
// and a text cell 9 x 16 of 720 x 400 taking its share of each side.
TEST(ShotPicture, EveryModeFillsTheFourByThreeSize) {
  struct Case {
    host::ShotSize size;
    int width, height;
  };
  for (const Case& c :
       {Case{{}, 320, 200}, Case{{1280, 960}, 1280, 960}, Case{{640, 480}, 640, 480}}) {
    RgbImage shot;
    host::RenderShot(Quarters(), c.size, shot);
    ASSERT_EQ(shot.width, c.width);
    ASSERT_EQ(shot.height, c.height);
    ASSERT_EQ(shot.pixels.size(), static_cast<std::size_t>(c.width) * c.height * 3);
    const int w = c.width, h = c.height;
    EXPECT_EQ(At(shot, 0, 0), (std::array<int, 3>{255, 0, 0})) << w;
    EXPECT_EQ(At(shot, w / 2 - 1, h / 2 - 1), (std::array<int, 3>{255, 0, 0})) << w;
    EXPECT_EQ(At(shot, w / 2, 0), (std::array<int, 3>{0, 255, 0})) << w;
    EXPECT_EQ(At(shot, 0, h / 2), (std::array<int, 3>{0, 0, 255})) << w;
    EXPECT_EQ(At(shot, w - 1, h - 1), (std::array<int, 3>{255, 255, 255})) << w;
  }
  RgbImage shot;
  host::RenderShot(Block(), {1280, 960}, shot);
  ASSERT_EQ(shot.width, 1280);
  // 9 of 720 dots across are 16 of 1280; 16 of 400 rows are 38.4 of 960.
  EXPECT_EQ(At(shot, 15, 37), (std::array<int, 3>{255, 255, 255}));
  EXPECT_EQ(At(shot, 16, 10), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(At(shot, 10, 39), (std::array<int, 3>{0, 0, 0}));
}

}  // namespace

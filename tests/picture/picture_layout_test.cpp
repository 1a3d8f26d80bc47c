/*
 * Checks the whole picture scene against models built here from the resource tables: the still
 * screen and palette after set-up, then the moving text frame by frame. The fixture has set the
 * scene up and saved the screen before a test begins. ScrollModel predicts what entered at the
 * right edge in a given frame, and the text tests look for it as far to the left as it should have
 * travelled since.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "machine/hardware/display_adapter.h"
#include "picture/big_scroller.h"
#include "picture/picture_scene.h"
#include "resources/resources.h"
#include "tests/picture/picture_scene_fixture.h"

namespace {

using picture_testing::PictureSceneTest;
using picture_testing::Pixel;
using picture_testing::Screen;

// Starts black, adds full-width bars, then the 136 x 91 picture at x 91 to 226 and y 50 to 140.
Screen ExpectedComposition() {
  Screen s{};
  auto bar = [&](int y, std::uint8_t colour) {
    for (int x = 0; x < 320; ++x) s[320 * y + x] = colour;
  };
  bar(1, 250), bar(2, 248), bar(3, 251), bar(4, 249);
  bar(35, 250), bar(36, 251);
  bar(150, 252), bar(151, 253);
  bar(196, 249), bar(197, 251), bar(198, 248), bar(199, 250);
  for (int r = 0; r < 91; ++r) {
    for (int k = 0; k < 136; ++k) s[320 * (50 + r) + 91 + k] = resources::ScenePicture[r][k];
  }
  return s;
}

TEST_F(PictureSceneTest, SetUpDrawsBarsAndPictureInTheirColoursOnBlack) {
  EXPECT_EQ(machine::ThePc().vga().Mode(), 0x13);
  EXPECT_TRUE(drawn == ExpectedComposition());
  // Entries that the table does not list stay zero here, so the set-up must leave them black in
  // the DAC.
  machine::PaletteEntry expected[256] = {};
  for (const resources::PaletteRecord& p : resources::ScenePaletteTable) {
    expected[p.index] = {p.r, p.g, p.b};
  }
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(machine::GetDacEntry(static_cast<std::uint8_t>(i)), expected[i]) << "entry " << i;
  }
}

// What x = 319 received at the f-th frame: the scroller's column of the
// message that frame showed, in the colour of its band row, or black.
class ScrollModel {
 public:
  ScrollModel() {
    for (int m = 0; m < 3; ++m) cycle_ += 8 * resources::ScrollMessages[m].length;
  }
  // Frames count from 1, and the sequence repeats after the three messages. Reducing v to at most
  // cycle_ also keeps m below 3 in the loop. Characters are indexed from 1: with v = 9 in the
  // first message, the character is number 2 and the mask 0x80, its leftmost column.
  bool Set(int frame, int r) const {
    int v = (frame - 1) % cycle_ + 1, m = 0;
    while (v > 8 * resources::ScrollMessages[m].length)
      v -= 8 * resources::ScrollMessages[m++].length;
    const std::uint8_t c = resources::ScrollMessages[m][(v - 1) / 8 + 1];
    return (picture::FontTable[8 * c + r] & (0x80 >> ((v - 1) % 8))) != 0;
  }

 private:
  int cycle_ = 0;
};

TEST_F(PictureSceneTest, TextTravelsLeftOneAndTwoPixelsAFrame) {
  constexpr std::uint8_t kUpperColours[8] = {250, 251, 252, 253, 254, 255, 254, 253};
  const ScrollModel model;
  const int message_one = 8 * resources::ScrollMessages[0].length;
  // Well into the first message, and across its change to the second.
  for (int frames : {400, message_one + 100}) {
    SCOPED_TRACE(frames);
    // Starts the scene again so that frame numbers in the model count from 1 for this run too.
    picture::SetUpPictureScene();
    RunFrames(frames);
    int lit = 0;
    // The column drawn d frames ago has moved d pixels in the lower band and 2 * d in the upper
    // one, where d = 159 is the last still on screen, at x = 1.
    for (int d = 0; d < std::min(320, frames); ++d) {
      for (int r = 0; r < 8; ++r) {
        const bool set = model.Set(frames - d, r);
        lit += set;
        ASSERT_EQ(Pixel(319 - d, 166 + 2 * r), set ? 247 + r : 0) << "lower, d " << d;
        if (d < 160) {
          ASSERT_EQ(Pixel(319 - 2 * d, 15 + r), set ? kUpperColours[r] : 0) << "upper, d " << d;
        }
      }
    }
    // Without lit pixels the comparisons above would pass on an empty band.
    EXPECT_GT(lit, 0);
  }
}

TEST_F(PictureSceneTest, GapsBetweenTheTextPixelsAndRowZeroStayBlack) {
  const int frames = 8 * resources::ScrollMessages[0].length + 200;
  int upper_lit = 0;
  for (int f = 1; f <= frames; ++f) {
    picture::RunPictureFrame();
    for (int y = 15; y <= 23; ++y) {
      // Upper text enters at x = 319 and moves by two, so it can stand on odd x alone.
      for (int x = 0; x < 320; x += 2) ASSERT_EQ(Pixel(x, y), 0) << x << "," << y << " frame " << f;
      for (int x = 1; x < 320; x += 2) upper_lit += Pixel(x, y) != 0;
    }
    for (int x = 0; x < 320; ++x) {
      for (int y : {0, 23, 182, 167, 169, 171, 173, 175, 177, 179, 181}) {
        ASSERT_EQ(Pixel(x, y), 0) << x << "," << y << " frame " << f;
      }
    }
  }
  EXPECT_GT(upper_lit, 0);
}

}  // namespace

/*
 * Runs the opening and closing wipes on the virtual PC and checks the pixels, the palette and the
 * exact time taken. A wipe blocks until it is done, so its middle is reached in two ways: a time
 * limit that stops the run with the screen as it was, or a recorder that keeps the frames shown on
 * the way. Pixels are read straight from the frame buffer in both cases but the recorder's.
 */
#include "picture/screen_wipes.h"

#include <gtest/gtest.h>

#include "machine/hardware/display_adapter.h"
#include "tests/support/virtual_pc.h"

namespace {

using machine::PaletteEntry;

class ScreenWipesTest : public testing_support::VirtualPcTest {
 protected:
  std::uint8_t Pixel(int x, int y) { return machine::FrameBuffer()[320 * y + x]; }

  // All pixels but the 3 x 2 dot at the centre are 0; returns the dot's colours.
  void ExpectOnlyTheCentreDot(std::uint8_t dot) {
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        bool centre = (y == 99 || y == 100) && x >= 159 && x <= 161;
        ASSERT_EQ(Pixel(x, y), centre ? dot : 0) << x << ", " << y;
      }
    }
  }

  // Runs the wipe until the machine clock would pass `ms`, as if the picture
  // were frozen at that moment.
  template <typename Wipe>
  void RunUntil(Wipe wipe, int ms) {
    pc.SetTimeLimit(ms * machine::kNanosPerMs);
    EXPECT_EQ(testing_support::ExitCodeOf(wipe), 3);
  }
};

TEST_F(ScreenWipesTest, OpeningWipeEndsWithEveryPixelTwoAndEntryTwoBlack) {
  machine::Nanos start = Now();
  picture::OpeningWipe();
  EXPECT_EQ(Now() - start, 632 * machine::kNanosPerMs);
  EXPECT_EQ(pc.vga().Mode(), 0x13);
  // The screen ends uniformly in colour 2, and it looks black because entry 2 has been darkened,
  // not because pixels were cleared.
  for (int a = 0; a < 64000; ++a) ASSERT_EQ(machine::FrameBuffer()[a], 2) << a;
  EXPECT_EQ(machine::GetDacEntry(0), (PaletteEntry{0, 0, 0}));
  EXPECT_EQ(machine::GetDacEntry(2), (PaletteEntry{0, 0, 0}));
  EXPECT_EQ(machine::GetDacEntry(1), (PaletteEntry{0, 0, 42}))
      << "others as the mode set left them";
}

TEST_F(ScreenWipesTest, OpeningLineStartsAsOneColumnAtTheCentre) {
  RunUntil(picture::OpeningWipe, 50);  // the first line step, during its pause
  for (int x = 0; x < 320; ++x) {
    EXPECT_EQ(Pixel(x, 99), x == 160 ? 2 : 0) << x;
    EXPECT_EQ(Pixel(x, 100), x == 160 ? 2 : 0) << x;
  }
  EXPECT_EQ(machine::GetDacEntry(2), (PaletteEntry{63, 63, 63}));
}

TEST_F(ScreenWipesTest, OpeningLinesLastStepLightsPixelZeroOfRow101) {
  // 50 + 161 ms: the line is complete and the row phase has repainted rows
  // 100 and 99 only.
  RunUntil(picture::OpeningWipe, 211);
  for (int x = 0; x < 320; ++x) {
    EXPECT_EQ(Pixel(x, 99), 2);
    EXPECT_EQ(Pixel(x, 100), 2);
    EXPECT_EQ(Pixel(x, 101), x == 0 ? 2 : 0) << x;
    EXPECT_EQ(Pixel(x, 98), 0);
  }
}

TEST_F(ScreenWipesTest, ClosingWipeKeepsTheSixCentrePixelsOfTheScene) {
  machine::SetVideoMode(0x13);
  // The pattern has no zero in it, so a pixel the wipe has cleared cannot be mistaken for an old
  // one. Entry 0 is likewise set away from black.
  for (int a = 0; a < 64000; ++a) machine::FrameBuffer()[a] = static_cast<std::uint8_t>(a % 7 + 1);
  machine::SetDacEntry(0, 9, 9, 9);
  std::uint8_t centre[6];
  for (int i = 0; i < 3; ++i) {
    centre[i] = Pixel(159 + i, 99);
    centre[3 + i] = Pixel(159 + i, 100);
  }
  machine::Nanos start = Now();
  picture::ClosingWipe();
  EXPECT_EQ(Now() - start, 898 * machine::kNanosPerMs);
  EXPECT_EQ(machine::GetDacEntry(0), (PaletteEntry{0, 0, 0}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Pixel(159 + i, 99), centre[i]);
    EXPECT_EQ(Pixel(159 + i, 100), centre[3 + i]);
    // The six kept pixels are checked first and then blanked, so that the call below can demand 0
    // on the entire screen.
    machine::FrameBuffer()[320 * 99 + 159 + i] = 0;
    machine::FrameBuffer()[320 * 100 + 159 + i] = 0;
  }
  ExpectOnlyTheCentreDot(0);
}

TEST_F(ScreenWipesTest, ClosingRowPhaseLeavesTheMiddleLine) {
  machine::SetVideoMode(0x13);
  for (int a = 0; a < 64000; ++a) machine::FrameBuffer()[a] = 5;
  // 99 steps of 5 ms take rows 0 to 98 from the top and 199 to 101 from the bottom, which leaves
  // rows 99 and 100.
  RunUntil(picture::ClosingWipe, 99 * 5);
  for (int y = 0; y < 200; ++y) {
    std::uint8_t expected = (y == 99 || y == 100) ? 5 : 0;
    EXPECT_EQ(Pixel(0, y), expected) << y;
    EXPECT_EQ(Pixel(319, y), expected) << y;
  }
}

// Text mode has no pixels to close over, so the wipe must switch to mode 0x13 and supply the white
// itself. It takes 45 ms more than ClosingWipe.
TEST_F(ScreenWipesTest, WhiteClosingWipeWorksFromTextModeAndLeavesAWhiteDot) {
  machine::SetVideoMode(3);
  machine::Nanos start = Now();
  picture::WhiteClosingWipe();
  EXPECT_EQ(Now() - start, 943 * machine::kNanosPerMs);
  EXPECT_EQ(pc.vga().Mode(), 0x13);
  ExpectOnlyTheCentreDot(2);
  EXPECT_EQ(machine::GetDacEntry(0), (PaletteEntry{0, 0, 0}));
  EXPECT_EQ(machine::GetDacEntry(2), (PaletteEntry{63, 63, 63}));
}

TEST_F(ScreenWipesTest, TheViewerSeesTheOpeningWipeFrameByFrame) {
  testing_support::FrameRecorder recorder;
  pc.AddFrameSink(&recorder);
  picture::OpeningWipe();
  // 632 ms / 14.268 ms = 44.3, so 44 frames are completed during the wipe.
  EXPECT_EQ(recorder.frames.size(), 44u);
  // The line grows, then the white area, then entry 2 darkens.
  auto lit = [](const machine::Frame& f, int row) {
    int n = 0;
    for (int x = 0; x < 320; ++x) n += f.memory[320 * row + x] == 2;
    return n;
  };
  EXPECT_LT(lit(recorder.frames[4], 99), lit(recorder.frames[8], 99));
  EXPECT_EQ(lit(recorder.frames[4], 60), 0);
  EXPECT_EQ(lit(recorder.frames[20], 60), 320);
  // The palette is stored as three bytes an entry, so byte 6 is the red of entry 2.
  EXPECT_GT(recorder.frames[25].dac[6], recorder.frames[40].dac[6]);
}

}  // namespace

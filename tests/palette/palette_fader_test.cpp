/*
 * Captures a known base palette, then runs level changes and fades and reads the colours back from
 * the DAC. The fader computes from its captured base and not from what the DAC holds, so capturing
 * must come after the base colours are set and before any fade. Timing is read from the virtual
 * clock, and the course of a fade from recorded frames.
 */
#include "palette/palette_fader.h"

#include <gtest/gtest.h>

#include "machine/dos/console.h"
#include "tests/support/virtual_pc.h"

namespace {

using machine::PaletteEntry;

class PaletteFaderTest : public testing_support::VirtualPcTest {
 protected:
  void SetUp() override {
    // A base palette with the components that show the rounding.
    machine::SetDacEntry(0, 63, 62, 1);
    machine::SetDacEntry(1, 21, 42, 0);
    palette::CaptureBasePalette();
  }
};

TEST_F(PaletteFaderTest, LevelsScaleByProductThenTruncatingDivision) {
  struct Case {
    std::uint8_t level;
    PaletteEntry entry0, entry1;
  };
  // A component becomes base * level / 63, rounded down. At level 62, 62 gives 3844 / 63 = 61 and
  // 21 gives 1302 / 63 = 20. Dividing before multiplying would turn the 62 into 0 at every level.
  const Case cases[] = {
      {63, {63, 62, 1}, {21, 42, 0}}, {62, {62, 61, 0}, {20, 41, 0}},
      {32, {32, 31, 0}, {10, 21, 0}}, {1, {1, 0, 0}, {0, 0, 0}},
      {0, {0, 0, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    palette::SetPaletteLevel(c.level);
    EXPECT_EQ(machine::GetDacEntry(0), c.entry0) << int(c.level);
    EXPECT_EQ(machine::GetDacEntry(1), c.entry1) << int(c.level);
  }
}

// The DAC entry is overwritten after the capture; full level must bring back the captured colour,
// not 5, 5, 5.
TEST_F(PaletteFaderTest, TheBaseIsNeverRefreshed) {
  machine::SetDacEntry(0, 5, 5, 5);
  palette::SetPaletteLevel(63);
  EXPECT_EQ(machine::GetDacEntry(0), (PaletteEntry{63, 62, 1}));
}

TEST_F(PaletteFaderTest, FadeInRestoresTheBaseFromAnyStateAndLeavesTheRest) {
  for (int i = 0; i < 256; ++i) {
    auto v = static_cast<std::uint8_t>(i % 64);
    // Entries 0 and 1 now differ from the base, so the fade has to rewrite them. Entries from 64
    // on lie outside the fader's range and must keep this pattern.
    machine::SetDacEntry(static_cast<std::uint8_t>(i), v, 63 - v, 7);
  }
  palette::FadeIn(3);
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(machine::GetDacEntry(static_cast<std::uint8_t>(i)), palette::BasePalette[i]) << i;
  }
  for (int i = 64; i < 256; ++i) {
    auto v = static_cast<std::uint8_t>(i % 64);
    EXPECT_EQ(machine::GetDacEntry(static_cast<std::uint8_t>(i)),
              (PaletteEntry{v, static_cast<std::uint8_t>(63 - v), 7}))
        << i;
  }
}

TEST_F(PaletteFaderTest, FadesTakeSixtyFourPausesAndEndOnTheirLastLevel) {
  // With a pause of 0 no time passes, yet the fade must still reach its last level. The longest
  // takes 64 * 20 = 1280 ms.
  for (std::uint8_t pause : {0, 2, 10, 20}) {
    machine::Nanos start = Now();
    palette::FadeOut(pause);
    EXPECT_EQ(Now() - start, 64 * pause * machine::kNanosPerMs);
    for (int i = 0; i < 64; ++i) {
      EXPECT_EQ(machine::GetDacEntry(static_cast<std::uint8_t>(i)), (PaletteEntry{0, 0, 0}));
    }
    start = Now();
    palette::FadeIn(pause);
    EXPECT_EQ(Now() - start, 64 * pause * machine::kNanosPerMs);
    EXPECT_EQ(machine::GetDacEntry(0), (PaletteEntry{63, 62, 1}));
  }
}

TEST_F(PaletteFaderTest, FadesShowEveryLevelOnTheirWayFromTheirFirst) {
  // Each fade starts from the colours it ends on, so a level shown after its
  // pause instead of before shows up as a frame going the wrong way.
  struct Case {
    const char* name;
    void (*fade)(std::uint8_t);
    int first, last;  // red of entry 0 in the first and the last frame
  };
  const Case cases[] = {{"FadeOut", palette::FadeOut, 63, 0}, {"FadeIn", palette::FadeIn, 0, 63}};
  testing_support::FrameRecorder recorder;
  pc.AddFrameSink(&recorder);
  for (const Case& c : cases) {
    // Setting the level may pass no time, but the recorder still holds the previous fade's frames,
    // so it is emptied before the next one.
    palette::SetPaletteLevel(static_cast<std::uint8_t>(c.last));
    recorder.frames.clear();
    c.fade(20);  // 1280 ms: about 90 frames
    ASSERT_GT(recorder.frames.size(), 85u) << c.name;
    // Entry 0 has a base red of 63, so its red equals the level: 63 * level / 63.
    EXPECT_EQ(recorder.frames.front().dac[0], c.first) << c.name;
    EXPECT_EQ(recorder.frames.back().dac[0], c.last) << c.name;
    for (std::size_t i = 1; i < recorder.frames.size(); ++i) {
      const int step = recorder.frames[i].dac[0] - recorder.frames[i - 1].dac[0];
      // Equal neighbours are allowed: a level lasts 20 ms and a frame 14.27 ms, so some levels
      // appear in two frames.
      ASSERT_TRUE(c.first < c.last ? step >= 0 : step <= 0) << c.name << ", frame " << i;
    }
  }
}

}  // namespace

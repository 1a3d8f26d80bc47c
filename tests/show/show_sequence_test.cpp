#include "show/show_sequence.h"

#include <gtest/gtest.h>

#include "machine/dos/console.h"
#include "machine/dos/music_player.h"
#include "machine/dos/runtime_state.h"
#include "machine/hardware/bios_palettes.h"
#include "machine/hardware/display_adapter.h"
#include "machine/hardware/display_timing.h"
#include "machine/hardware/key_words.h"
#include "resources/resources.h"
#include "tests/support/virtual_pc.h"

namespace {

using machine::kNanosPerSecond;
using testing_support::ExitCodeOf;

using machine::kKeySpace;

class ShowSequenceTest : public testing_support::VirtualPcTest {
 protected:
  int RunWithKeys(std::vector<machine::ScheduledKey> keys) {
    pc.ScheduleKeys(std::move(keys));
    pc.SetTimeLimit(120 * kNanosPerSecond);
    return ExitCodeOf([] { show::ShowSequence(); });
  }
  std::uint8_t Char(int column, int row) {
    return machine::TextMemory()[(row - 1) * 160 + (column - 1) * 2];
  }
  std::uint8_t Attribute(int column, int row) {
    return machine::TextMemory()[(row - 1) * 160 + (column - 1) * 2 + 1];
  }

  // The credits screen cell by cell: bullets in red, lines in light blue, all
  // on the start-up background, nothing else written.
  void ExpectCredits(std::uint8_t background) {
    const machine::ShortString<81>* lines[2] = {&resources::CreditLine, &resources::TitleLine};
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        std::uint8_t ch = 0x20, fg = 7;
        if (row <= 2) {
          const machine::ShortString<81>& line = *lines[row - 1];
          if (column == 1) {
            ch = 0xFE, fg = 4;
          } else if (column == 2) {
            ch = 0x20, fg = 4;
          } else if (column - 2 <= line.length) {
            ch = line[column - 2], fg = 9;
          }
        }
        ASSERT_EQ(Char(column, row), ch) << "column " << column << ", row " << row;
        if (row <= 2 && column <= 2 + lines[row - 1]->length) {
          ASSERT_EQ(Attribute(column, row), background | fg) << column << ", " << row;
        } else {
          ASSERT_EQ(Attribute(column, row) & 0x70, background) << column << ", " << row;
        }
      }
    }
  }
};

TEST_F(ShowSequenceTest, ARunWithTwoKeysEndsOnTheCreditsWithExitCodeZero) {
  EXPECT_EQ(RunWithKeys(
                {{1 * kNanosPerSecond, false, kKeySpace}, {3 * kNanosPerSecond, false, kKeySpace}}),
            0);
  EXPECT_EQ(pc.vga().Mode(), 3);
  ExpectCredits(0x00);
  EXPECT_EQ(machine::CursorColumn(), 1);
  EXPECT_EQ(machine::CursorRow(), 3);
  EXPECT_EQ(machine::CurrentAttribute(), 0x0F);
  // Full strength, no song, the timer back with the BIOS, the logo's key left.
  machine::DacTable defaults = machine::TextModeDefaultDac();
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(machine::GetDacEntry(static_cast<std::uint8_t>(i)),
              (machine::PaletteEntry{defaults[3 * i], defaults[3 * i + 1], defaults[3 * i + 2]}));
  }
  EXPECT_FALSE(machine::RuntimeOf(pc).music.Playing());
  std::uint32_t ticks = pc.timer().BiosTickCount();
  pc.SleepFor(kNanosPerSecond);
  EXPECT_EQ(pc.timer().BiosTickCount(), ticks + 18);
  EXPECT_TRUE(pc.keyboard().HasKey());
}

TEST_F(ShowSequenceTest, TheCreditsStandOnTheBackgroundFoundAtStart) {
  // The cell under the cursor at start is white on blue.
  for (int i = 1; i < 4000; i += 2) machine::TextMemory()[i] = 0x1F;
  EXPECT_EQ(RunWithKeys(
                {{1 * kNanosPerSecond, false, kKeySpace}, {3 * kNanosPerSecond, false, kKeySpace}}),
            0);
  ExpectCredits(0x10);
}

TEST_F(ShowSequenceTest, TheEndTakesAboutFourSecondsAfterTheLastKey) {
  EXPECT_EQ(RunWithKeys(
                {{1 * kNanosPerSecond, false, kKeySpace}, {4 * kNanosPerSecond, false, kKeySpace}}),
            0);
  // At 4 s the logos glide, so the scene sees the key within a frame. Then
  // the logo's fade-out, the white wipe, the song's end, the credits' fade
  // and the last pause: 640 + 943 + 500 + 1280 + 450 ms and a frame or two.
  const machine::Nanos after_key = Now() - 4 * kNanosPerSecond;
  EXPECT_GE(after_key, 3'813 * machine::kNanosPerMs);
  EXPECT_LT(after_key, 3'813 * machine::kNanosPerMs + 2 * machine::RetraceEnd(1));
}

TEST_F(ShowSequenceTest, CtrlBreakInThePictureSceneEndsWith255AndSilence) {
  EXPECT_EQ(RunWithKeys({{1 * kNanosPerSecond, true, 0}}), 255);
  EXPECT_FALSE(machine::RuntimeOf(pc).music.Playing());
  EXPECT_LT(Now(), 1'100 * machine::kNanosPerMs);
}

TEST_F(ShowSequenceTest, CtrlBreakInTheLogoSceneEndsAtTheCreditsWrites) {
  EXPECT_EQ(RunWithKeys({{1 * kNanosPerSecond, false, kKeySpace}, {3 * kNanosPerSecond, true, 0}}),
            255);
  EXPECT_FALSE(machine::RuntimeOf(pc).music.Playing());
  // The first write, the bullet, completes; then the break shows.
  EXPECT_EQ(Char(1, 1), 0xFE);
  EXPECT_EQ(Char(3, 1), '^');
  EXPECT_EQ(Char(4, 1), 'C');
  EXPECT_EQ(machine::CursorRow(), 2);
}

TEST_F(ShowSequenceTest, AnExtendedKeyEndsBothScenes) {
  // The first reading ends the picture scene; its pending scan code the logo's.
  EXPECT_EQ(RunWithKeys({{1 * kNanosPerSecond, false, machine::kKeyUp}}), 0);
  EXPECT_LT(Now(), 7 * kNanosPerSecond);
}

}  // namespace

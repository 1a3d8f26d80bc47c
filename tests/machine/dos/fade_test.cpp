#include <gtest/gtest.h>

#include "machine/dos/fading_opl.h"
#include "machine/dos/music_player.h"
#include "tests/support/module_builder.h"
#include "tests/support/recording_card.h"
#include "tests/support/virtual_pc.h"

namespace {

using music_test::ModuleBuilder;
using music_test::RecordingCard;
using music_test::Voice;

// Level registers of the first three channels' operators.
constexpr std::uint8_t kMod0 = 0x40, kMod1 = 0x41, kMod2 = 0x42;
constexpr std::uint8_t kCar0 = 0x43, kCar1 = 0x44, kCar2 = 0x45;

class FadeTest : public testing_support::VirtualPcTest {
 protected:
  FadeTest() {
    pc.SetSoundCard(&card);
    // Channel 0 is frequency modulation (only its carrier is heard),
    // channel 1 additive (both heard); channel 2 loads its instrument
    // afresh on row 6 and strikes a note on row 7.
    module.Instrument(0, Voice(0x85, 0x90, false))
        .Instrument(1, Voice(0x9E, 0x00, true))
        .Instrument(2, Voice(0x94, 0x0A, false))
        .Instrument(9, Voice(0x94, 0x0A, false))
        .Cell(0, 0, 0, 37, 0xF0)  // one row a tick
        .Cell(0, 0, 1, 49, 0x00)
        .SelectInstrument(0, 6, 2, 9)
        .Cell(0, 7, 2, 44, 0x00);
  }

  void Ticks(int n) {
    for (int i = 0; i < n; ++i) pc.timer().Tick();
  }

  RecordingCard card{pc.clock()};
  ModuleBuilder module{{0}, 1};
};

TEST_F(FadeTest, EachTickLowersTheHeardOperatorsOneStep) {
  machine::StartSong(module.data());
  Ticks(2);
  EXPECT_EQ(card.Last(kCar0), 0x85);
  EXPECT_EQ(card.Last(kMod1), 0x00);

  machine::FadeOutSong();
  struct Expected {
    int step;
    std::uint8_t reg, value;
  };
  const Expected table[] = {
      {1, kCar0, 0x86},  {1, kCar1, 0x9F},  {1, kMod1, 0x01},  {5, kCar2, 0x98},
      {9, kCar0, 0x8E},  {9, kCar1, 0xA3},  {9, kMod1, 0x09},  {9, kCar2, 0x9B},
      {63, kCar0, 0xBF}, {63, kCar1, 0xBF}, {63, kMod1, 0x3F}, {63, kCar2, 0xBF},
      {80, kCar0, 0xBF}, {80, kCar1, 0xBF}, {80, kMod1, 0x3F}, {80, kCar2, 0xBF},
  };
  int step = 0;
  for (const Expected& e : table) {
    Ticks(e.step - step);
    step = e.step;
    EXPECT_EQ(card.Last(e.reg), e.value) << "step " << e.step << ", register " << int{e.reg};
  }
  // Modulators of frequency-modulated channels are not heard and keep the
  // song's level throughout.
  for (const RecordingCard::Write& w : card.writes) {
    if (w.reg == kMod0) {
      EXPECT_EQ(w.value, 0x90);
    } else if (w.reg == kMod2) {
      EXPECT_EQ(w.value, 0x0A);
    }
  }
}

TEST_F(FadeTest, AChangeOfConnectionMovesTheModulatorInOrOutOfTheFade) {
  machine::FadingOpl opl(pc);
  opl.write(kMod0, 0x10);
  opl.write(0xC0, 0x00);
  opl.SetFadeStep(9);
  EXPECT_EQ(card.Last(kMod0), 0x10);
  opl.write(0xC0, 0x01);
  EXPECT_EQ(card.Last(kMod0), 0x17);
  opl.write(0xC0, 0x00);
  EXPECT_EQ(card.Last(kMod0), 0x10);
}

}  // namespace

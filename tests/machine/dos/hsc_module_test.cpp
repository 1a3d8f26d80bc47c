/*
 * Checks how the HSC reader finds a module's extent from its order list and what becomes of
 * modules it refuses. The first two tests call ReadHscModule directly and look at which
 * alternative of its variant comes back, HscModule or HscFault. The last goes through StartSong,
 * where a refusal has to show as a message on stderr, an idle player, an untouched sound card and
 * a timer tick that still reaches the BIOS.
 */
#include "machine/dos/hsc_module.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>

#include "machine/dos/music_player.h"
#include "machine/dos/runtime_state.h"
#include "resources/resources.h"
#include "tests/support/module_builder.h"
#include "tests/support/recording_card.h"
#include "tests/support/virtual_pc.h"

namespace {

using music_test::ModuleBuilder;

TEST(HscModule, TheOrderListGivesThePatternsThatFollow) {
  auto one = machine::ReadHscModule(resources::SongOne.data());
  ASSERT_TRUE(std::holds_alternative<machine::HscModule>(one))
      << machine::Describe(std::get<machine::HscFault>(one));
  EXPECT_EQ(std::get<machine::HscModule>(one).patterns, 14u);
  // The resource array holds one byte more than the module, so the size read is one less than the
  // array's.
  EXPECT_EQ(std::get<machine::HscModule>(one).size, resources::SongOne.size() - 1);

  auto two = machine::ReadHscModule(resources::SongTwo.data());
  ASSERT_TRUE(std::holds_alternative<machine::HscModule>(two))
      << machine::Describe(std::get<machine::HscFault>(two));
  EXPECT_EQ(std::get<machine::HscModule>(two).size, resources::SongTwo.size() - 1);

  // Patterns past the highest one named are not part of the module.
  ModuleBuilder module({0, 2, 1}, 4);
  auto read = machine::ReadHscModule(module.data());
  ASSERT_TRUE(std::holds_alternative<machine::HscModule>(read));
  // The highest entry is 2, so patterns 0 to 2 count, three in all, though the builder was asked
  // for four.
  EXPECT_EQ(std::get<machine::HscModule>(read).patterns, 3u);
}

TEST(HscModule, AModuleOutsideTheLayoutIsRefusedWithTheReason) {
  struct Case {
    const char* what;
    // Breaks one thing in a sound module; the reason below need only occur somewhere in the
    // fault's description.
    std::function<void(ModuleBuilder&)> spoil;
    const char* reason;
  };
  const Case cases[] = {
      {"no end byte", [](ModuleBuilder& m) { std::fill_n(m.OrderList(), 51, 0); }, "no end byte"},
      {"empty list", [](ModuleBuilder& m) { m.OrderList()[0] = 0xFF; }, "empty"},
      {"pattern 50", [](ModuleBuilder& m) { m.OrderList()[1] = 50; }, "order entry 1 is 0x32"},
      {"a jump entry", [](ModuleBuilder& m) { m.OrderList()[0] = 0x81; }, "order entry 0 is 0x81"},
      {"junk after the end", [](ModuleBuilder& m) { m.OrderList()[20] = 0x85; },
       "order byte 20 after the end is 0x85"},
      {"a missing pattern after the end", [](ModuleBuilder& m) { m.OrderList()[30] = 7; },
       "order byte 30"},
      {"instrument 200", [](ModuleBuilder& m) { m.SelectInstrument(1, 10, 4, 200); },
       "pattern 1, row 10, channel 4 selects instrument 200"},
  };
  for (const Case& c : cases) {
    // Built anew for each case, so that one case's damage does not carry into the next.
    ModuleBuilder module({0, 1}, 2);
    c.spoil(module);
    auto read = machine::ReadHscModule(module.data());
    ASSERT_TRUE(std::holds_alternative<machine::HscFault>(read)) << c.what;
    const std::string reason = machine::Describe(std::get<machine::HscFault>(read));
    EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
  }
}

class RefusedModuleTest : public testing_support::VirtualPcTest {};

TEST_F(RefusedModuleTest, ThePlayerStaysIdleAndSaysWhy) {
  music_test::RecordingCard card(pc.clock());
  pc.SetSoundCard(&card);
  ModuleBuilder module({0}, 1);
  module.SelectInstrument(0, 3, 0, 0xFF);

  // Capture has to begin before StartSong, which is where the refusal is printed.
  testing::internal::CaptureStderr();
  machine::StartSong(module.data());
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("selects instrument 255"), std::string::npos) << said;
  EXPECT_FALSE(machine::RuntimeOf(pc).music.Playing());
  EXPECT_TRUE(card.writes.empty());
  pc.timer().Tick();
  EXPECT_EQ(pc.timer().BiosTickCount(), 1u);  // the tick stayed with the BIOS
}

}  // namespace

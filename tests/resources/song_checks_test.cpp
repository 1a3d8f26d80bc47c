// The build's song check and the music player's loader read modules the same
// way: every module the build lets through, the player plays, and every one it
// would refuse at run time the build refuses first, naming item, place and rule.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>

#include "machine/dos/hsc_module.h"
#include "resources/checks.h"
#include "tests/resources/all_problems.h"
#include "tests/support/module_builder.h"

namespace resources {
namespace {

using music_test::ModuleBuilder;

struct Case {
  const char* what;
  std::function<void(ModuleBuilder&)> change;
  std::string problem;  // empty: sound
};

// A module that sounds: instrument 0 holds a tone, and pattern 1 plays a note.
ModuleBuilder Sounding() {
  ModuleBuilder module({0, 1, 1, 0}, 2);
  module.Instrument(0, {0x21, 0x21, 0x10, 0x00, 0xF3, 0xF3, 0x44, 0x44, 0, 0, 0x08, 0});
  module.Cell(1, 4, 0, 0x30, 0);
  return module;
}

// The player reads a module from its address alone, so it is tried on the
// modules whose order list stays within the bytes there.
bool PlayerRefuses(const ModuleBuilder& module) {
  return std::holds_alternative<machine::HscFault>(machine::ReadHscModule(module.data()));
}

TEST(SongTest, TheBuildRefusesExactlyWhatThePlayerRefuses) {
  const Case cases[] = {
      {"two patterns", [](ModuleBuilder&) {}, ""},
      {"a pattern played twice and one never", [](ModuleBuilder& m) { m.OrderList()[2] = 0; }, ""},
      {"no byte after the last pattern", [](ModuleBuilder& m) { m.bytes().pop_back(); }, ""},
      {"unplayed patterns after the last", [](ModuleBuilder& m) { m.bytes().resize(9000); }, ""},
      {"0xFF and played patterns after the end",
       [](ModuleBuilder& m) {
         m.OrderList()[10] = 1;
         m.OrderList()[50] = 0;
       },
       ""},
      {"instrument 127", [](ModuleBuilder& m) { m.SelectInstrument(1, 63, 8, 127); }, ""},
      {"an effect byte of 200 in a note cell", [](ModuleBuilder& m) { m.Cell(0, 5, 2, 0x30, 200); },
       ""},
      {"no end byte", [](ModuleBuilder& m) { std::fill_n(m.OrderList(), 51, 0); },
       "S: offset 1536: the order list has no end byte 0xFF\n"},
      {"an empty list", [](ModuleBuilder& m) { m.OrderList()[0] = 0xFF; },
       "S: offset 1536: the order list is empty\n"},
      {"pattern 50", [](ModuleBuilder& m) { m.OrderList()[1] = 50; },
       "S: offset 1537: order entry 1 is 0x32; patterns are numbered 0 to 49\n"},
      {"a jump entry", [](ModuleBuilder& m) { m.OrderList()[0] = 0x81; },
       "S: offset 1536: order entry 0 is 0x81; patterns are numbered 0 to 49\n"},
      {"a stray byte after the end", [](ModuleBuilder& m) { m.OrderList()[20] = 0x85; },
       "S: offset 1556: order byte 20 after the end is 0x85; only 0xFF or one of the module's 2 "
       "patterns may stand there\n"},
      {"an unplayed pattern after the end", [](ModuleBuilder& m) { m.OrderList()[50] = 2; },
       "S: offset 1586: order byte 50 after the end is 0x02; only 0xFF or one of the module's 2 "
       "patterns may stand there\n"},
      {"instrument 128", [](ModuleBuilder& m) { m.SelectInstrument(1, 10, 4, 128); },
       "S: offset 2928: pattern 1, row 10, channel 4 selects instrument 128; there are 128\n"},
      {"instrument 255 in the first cell",
       [](ModuleBuilder& m) { m.SelectInstrument(0, 0, 0, 255); },
       "S: offset 1588: pattern 0, row 0, channel 0 selects instrument 255; there are 128\n"},
  };
  for (const Case& c : cases) {
    ModuleBuilder module = Sounding();
    c.change(module);
    EXPECT_EQ(AllOf(CheckSong("S", module.bytes())), c.problem) << c.what;
    EXPECT_EQ(PlayerRefuses(module), !c.problem.empty()) << c.what;
  }
}

// The player plays these, and the scene they play in is silent: refused.
TEST(SongTest, RefusesAModuleThatSoundsNoNote) {
  const Case cases[] = {
      {"a note in a played pattern", [](ModuleBuilder&) {}, ""},
      {"only the last order entry plays the note",
       [](ModuleBuilder& m) {
         m.Cell(1, 4, 0, 0, 0);
         m.OrderList()[3] = 2;
         m.bytes().resize(machine::kHscPatternOffset + 3 * machine::kHscPatternBytes);
         m.Cell(2, 63, 8, 0x01, 0);
       },
       ""},
      {"every instrument empty",
       [](ModuleBuilder& m) { std::fill_n(m.bytes().begin(), machine::kHscOrderOffset, 0); },
       "S: instruments: every instrument is empty: no note would sound\n"},
      {"no note at all", [](ModuleBuilder& m) { m.Cell(1, 4, 0, 0, 0); },
       "S: order list: the patterns it plays hold no note: the song is silent\n"},
      {"only key-offs and instrument changes",
       [](ModuleBuilder& m) {
         m.Cell(1, 4, 0, 0x7F, 0);
         m.SelectInstrument(0, 2, 3, 0);
       },
       "S: order list: the patterns it plays hold no note: the song is silent\n"},
      {"the note in a pattern the order list never plays",
       [](ModuleBuilder& m) {
         m.OrderList()[1] = 0;
         m.OrderList()[2] = 0;
       },
       "S: order list: the patterns it plays hold no note: the song is silent\n"},
  };
  for (const Case& c : cases) {
    ModuleBuilder module = Sounding();
    c.change(module);
    EXPECT_EQ(AllOf(CheckSong("S", module.bytes())), c.problem) << c.what;
  }
}

// A file shorter than its order list says is refused without a read past it.
TEST(SongTest, RefusesAFileThatEndsBeforeThePatternsItNames) {
  const Case cases[] = {
      {"no file", [](ModuleBuilder& m) { m.bytes().clear(); },
       "S: offset 0: the module ends before its order list does, at offset 1587\n"},
      {"instruments only", [](ModuleBuilder& m) { m.bytes().resize(1536); },
       "S: offset 1536: the module ends before its order list does, at offset 1587\n"},
      {"half the second pattern",
       [](ModuleBuilder& m) { m.bytes().resize(machine::kHscPatternOffset + 1152 + 600); },
       "S: offset 3339: the order list names pattern 1, but the module holds 1 whole pattern; it "
       "needs 3891 bytes\n"},
      {"one byte short", [](ModuleBuilder& m) { m.bytes().resize(3890); },
       "S: offset 3890: the order list names pattern 1, but the module holds 1 whole pattern; it "
       "needs 3891 bytes\n"},
  };
  for (const Case& c : cases) {
    ModuleBuilder module = Sounding();
    c.change(module);
    module.bytes().shrink_to_fit();  // so that a read past the end is one past the buffer
    EXPECT_EQ(AllOf(CheckSong("S", module.bytes())), c.problem) << c.what;
  }
}

}  // namespace
}  // namespace resources

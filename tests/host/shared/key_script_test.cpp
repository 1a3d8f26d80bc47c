/*
 * Feeds written key scripts to host::ParseKeyScript and checks the time, the key word and the
 * ctrl-break mark of the keys that come back, or the text of the error. Times are given in seconds
 * or as frame numbers; frames are turned into nanoseconds by the machine's retrace times, or by a
 * FrameClock passed along with the script. The tests check that the parse succeeded before they
 * look at the keys, and that it failed before they read the error.
 */
#include "host/shared/key_script.h"

#include <gtest/gtest.h>

#include "machine/hardware/display_timing.h"

namespace {

using machine::ScheduledKey;

TEST(KeyScript, ParsesTimesAndKeys) {
  auto parsed =
      host::ParseKeyScript("1s:space,12.5s:enter,f900:up,0.25s:ctrl-break,2s:f12,3s:q,4s:7");
  ASSERT_TRUE(parsed) << parsed.error();
  const std::vector<ScheduledKey>* keys = &*parsed;
  ASSERT_EQ(keys->size(), 7u);
  // The low byte of a word is the key's ASCII code, as 0x20 for space and 0x71 for q, and 0 for up
  // and f12, which have none. Ctrl-break carries no word, only its mark. The keys keep the order
  // of the script and are not sorted by time: 0.25s stays behind 12.5s.
  const ScheduledKey expected[] = {
      {1'000'000'000, false, 0x3920},
      {12'500'000'000, false, 0x1C0D},
      {machine::RetraceEnd(900), false, 0x4800},
      {250'000'000, true, 0},
      {2'000'000'000, false, 0x8600},
      {3'000'000'000, false, 0x1071},
      {4'000'000'000, false, 0x0837},
  };
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_EQ((*keys)[i].time, expected[i].time) << i;
    EXPECT_EQ((*keys)[i].ctrl_break, expected[i].ctrl_break) << i;
    EXPECT_EQ((*keys)[i].word, expected[i].word) << i;
  }
}

TEST(KeyScript, EveryNamedKeyIsKnown) {
  std::vector<std::string> names = {"space", "enter", "esc", "up", "down", "left", "right"};
  for (char c = 'a'; c <= 'z'; ++c) names.emplace_back(1, c);
  for (char c = '0'; c <= '9'; ++c) names.emplace_back(1, c);
  for (int f = 1; f <= 12; ++f) names.push_back(std::string("f").append(std::to_string(f)));
  for (const auto& name : names) {
    auto parsed = host::ParseKeyScript("1s:" + name);
    EXPECT_TRUE(parsed) << name;
  }
}

TEST(KeyScript, RefusesMalformedItemsNamingThem) {
  // Each script is paired with a piece its error must contain. An empty item between commas is
  // passed over, so "1s:space,,x" is refused for 'x'. 'Shift' must be quoted in the case it was
  // written in. Ten days are 864000 seconds, and a frame number too big for 64 bits must get the
  // same limit message as one just past the last frame.
  const std::pair<const char*, const char*> cases[] = {
      {"", "no TIME:KEY"},
      {" , \n# nothing but a comment", "no TIME:KEY"},
      {"1s", "'1s'"},
      {"1:space", "'1'"},
      {"1s:spacebar", "spacebar"},
      {"-1s:space", "'-1s'"},
      {"f:space", "'f'"},
      {"fx1:space", "fx1"},
      {"1s:space,,x", "'x'"},
      {"1e9s:space", "1e9s"},
      {"nans:space", "nans"},
      {"1s:f13", "f13"},
      {"1s:f0", "f0"},
      {"1s:Shift", "'Shift'"},
      {"99999999999s:space", "the longest time a run can reach, 864000s"},
      {"864000.001s:space", "864000s (ten days)"},
      {"f60554566:space", "the last frame a run can reach, f60554565"},
      {"f99999999999999999999999:space", "f60554565"},
  };
  for (const auto& [script, named] : cases) {
    auto parsed = host::ParseKeyScript(script);
    ASSERT_FALSE(parsed) << script;
    const std::string* error = &parsed.error();
    EXPECT_NE(error->find(named), std::string::npos) << script << ": " << *error;
  }
}

TEST(KeyScript, AcceptsTheLayoutPeopleWrite) {
  const std::vector<ScheduledKey> expected = {{1'000'000'000, false, 0x3920},
                                              {machine::RetraceEnd(140), false, 0x1C0D},
                                              {3'000'000'000, true, 0}};
  // Commas and line ends both separate items, and a comment runs to the end of its line, commas
  // included. The byte order mark is a literal of its own because a hex escape takes in as many
  // hex digits as follow: joined up, the 1 of "1s" would become part of \xBF.
  const char* scripts[] = {
      "1s:space,f140:enter,3s:ctrl-break",
      "1s:space,f140:enter,3s:ctrl-break,",
      "1s:space, f140:enter,  3s:ctrl-break",
      "1S:SPACE,F140:Enter,3s:Ctrl-Break",
      "1s : space ,\tf140:enter , 3s:ctrl-break ",
      "# the first scene\n1s:space\n\nf140:enter  # the logos\r\n3s:ctrl-break\n",
      "1s:space # a comment, 2s:esc is part of it\nf140:enter,3s:ctrl-break",
      "\xEF\xBB\xBF"
      "1s:space\r\nf140:enter\r\n3s:ctrl-break\r\n",  // as Notepad saves it
      "1.s:space,f140:enter,3.0s:ctrl-break",
  };
  for (const char* script : scripts) {
    auto parsed = host::ParseKeyScript(script);
    ASSERT_TRUE(parsed) << script << ": " << parsed.error();
    const std::vector<ScheduledKey>* keys = &*parsed;
    ASSERT_EQ(keys->size(), expected.size()) << script;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ((*keys)[i].time, expected[i].time) << script << " #" << i;
      EXPECT_EQ((*keys)[i].ctrl_break, expected[i].ctrl_break) << script << " #" << i;
      EXPECT_EQ((*keys)[i].word, expected[i].word) << script << " #" << i;
    }
  }
}

TEST(KeyScript, SecondsAsPeopleWriteThem) {
  // Digits on one side of the point are enough, and the results must be exact to the nanosecond.
  const std::pair<const char*, machine::Nanos> cases[] = {
      {".5s", 500'000'000},  {"0.5s", 500'000'000}, {"1.s", 1'000'000'000},
      {"2S", 2'000'000'000}, {".25s", 250'000'000}, {"00.001s", 1'000'000},
  };
  for (const auto& [time, nanos] : cases) {
    auto parsed = host::ParseKeyScript(std::string(time) + ":space");
    ASSERT_TRUE(parsed) << time << ": " << parsed.error();
    const std::vector<ScheduledKey>* keys = &*parsed;
    EXPECT_EQ(keys->front().time, nanos) << time;
  }
  // Refused for having no digit at all or more than one point.
  for (const char* time : {".s", "..5s", ".5.s", "s"}) {
    EXPECT_TRUE(!host::ParseKeyScript(std::string(time) + ":space")) << time;
  }
}

TEST(KeyScript, FramesCountOnTheRunsClock) {
  const host::FrameClock sixty(60);
  auto parsed = host::ParseKeyScript("f60:space,f600:space,1s:space", sixty);
  ASSERT_TRUE(parsed) << parsed.error();
  const std::vector<ScheduledKey>* keys = &*parsed;
  // f60 must fall exactly where the given clock ends its frame 60. f600 may be up to a microsecond
  // off ten seconds, and a time in seconds does not depend on the clock.
  EXPECT_EQ((*keys)[0].time, sixty.End(60));
  EXPECT_NEAR(static_cast<double>((*keys)[1].time), 10e9, 1e3);
  EXPECT_EQ((*keys)[2].time, 1'000'000'000);
  // Ten days at 60 a second is fewer frames than at 70.086.
  parsed = host::ParseKeyScript("f51840001:space", sixty);
  ASSERT_FALSE(parsed);
  // The limit follows the clock: 864000 s at 60 frames a second make 51840000 frames, so frame
  // 51840001 is the first refused and the error names the one before it.
  EXPECT_NE(parsed.error().find("f51840000"), std::string::npos) << parsed.error();
}

}  // namespace

/*
 * Checks the bytes host::EncodeDro makes of timed register writes, and that host::DroRecorder
 * gathers such writes while passing the traffic on to a sound card. The encoder's tests read the
 * file back through Le32 and Pairs, which rely on its layout: the two delay codes at bytes 23 and
 * 24, the size of the register table at 25, the table from 26 and the pairs after it. The
 * recorder's tests set the time with a virtual clock, so nothing waits.
 */
#include "host/outputs/dro_recorder.h"

#include <gtest/gtest.h>

#include "machine/hardware/opl_sound_card.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using host::RegisterWrite;
using machine::kNanosPerMs;

std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  // The top byte is made unsigned before the shift, as 0x80 or more would reach the sign bit of an
  // int. The bytes 0A 00 00 00 give 10.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// The pairs after the header and the register table.
std::vector<std::pair<int, int>> Pairs(const std::vector<std::uint8_t>& file) {
  std::vector<std::pair<int, int>> pairs;
  // With two registers in the table the pairs start at byte 28. A last byte without a partner is
  // left out.
  for (std::size_t i = 26 + file[25]; i + 1 < file.size(); i += 2) {
    pairs.emplace_back(file[i], file[i + 1]);
  }
  return pairs;
}

TEST(Dro, HeaderTableAndPairsOfAVersionTwoOpl2Capture) {
  auto encoded = host::EncodeDro({{0, 0x20, 0x01}, {0, 0xA0, 0x44}, {5 * kNanosPerMs, 0x20, 0x02}},
                                 10 * kNanosPerMs);
  ASSERT_TRUE(encoded) << encoded.error();
  const std::vector<std::uint8_t>& file = *encoded;
  EXPECT_EQ(std::string(file.begin(), file.begin() + 8), "DBRAWOPL");
  EXPECT_EQ(Le32(file, 8), 2u) << "version 2.0: major 2, minor 0";
  EXPECT_EQ(Le32(file, 16), 10u) << "length in ms";
  EXPECT_EQ(file[20], 0) << "OPL2";
  EXPECT_EQ(file[21], 0);
  EXPECT_EQ(file[22], 0);
  // The delay codes are read from the file, so the test does not fix their values. They must
  // differ from each other and from 0 and 1, which are taken by the two registers.
  const int short_delay = file[23], long_delay = file[24];
  ASSERT_EQ(file[25], 2) << "two registers in the table";
  EXPECT_EQ(file[26], 0x20);
  EXPECT_EQ(file[27], 0xA0);
  EXPECT_NE(short_delay, long_delay);
  EXPECT_GT(short_delay, 1);
  EXPECT_LT(long_delay, 0x80);
  // A pair starts with a place in the table, not a register: 0 is 0x20 and 1 is 0xA0. A short
  // delay of value 4 lasts 5 ms. The first leads to the write at 5 ms, the second fills the time
  // up to the length of 10 ms.
  const std::vector<std::pair<int, int>> expected = {
      {0, 0x01}, {1, 0x44}, {short_delay, 4}, {0, 0x02}, {short_delay, 4}};
  EXPECT_EQ(Pairs(file), expected);
  // Delays count as pairs too, so the length here is 5.
  EXPECT_EQ(Le32(file, 12), expected.size()) << "length in pairs";
}

TEST(Dro, DelaysFollowTheWholeMillisecondsOfTheClock) {
  // Ticks 54.9 ms apart must not drift: each delay is the step between the
  // milliseconds the writes fall in.
  std::vector<RegisterWrite> writes;
  // The LL suffix keeps the product in 64 bits; from i = 40 on it would overflow a 32-bit int.
  for (int i = 0; i < 100; ++i) writes.push_back({i * 54'925'494LL, 0xB0, 0x20});
  const std::vector<std::uint8_t> file = *host::EncodeDro(writes, 0);
  std::int64_t total = 0;
  for (auto [code, value] : Pairs(file)) {
    // A short delay of value v lasts v + 1 ms, a long one (v + 1) * 256 ms.
    if (code == file[23]) total += value + 1;
    if (code == file[24]) total += (value + 1) * 256;
  }
  // The last write falls at 5437.6 ms, so the delays must add up to 5437. Equal steps of 54 ms
  // would give 5346 and steps of 55 ms 5445; the encoder has to mix them.
  EXPECT_EQ(total, 99 * 54'925'494LL / kNanosPerMs);
  EXPECT_EQ(Le32(file, 16), total) << "a length shorter than the writes is theirs";
}

TEST(Dro, LongPausesUseTheLongDelay) {
  struct Case {
    int ms;
    std::vector<std::pair<bool, int>> delays;  // long?, value
  };
  // Up to 256 ms fits one short delay. 257 is a long delay of 256 and a short one of 1. 65836 is a
  // long delay of 65536, the largest, then one of 256, then a short one of 44, stored as 43.
  const Case cases[] = {
      {1, {{false, 0}}},
      {256, {{false, 255}}},
      {257, {{true, 0}, {false, 0}}},
      {512, {{true, 1}}},
      {65536 + 300, {{true, 255}, {true, 0}, {false, 43}}},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint8_t> file = *host::EncodeDro({{c.ms * kNanosPerMs, 0x01, 0x20}}, 0);
    auto pairs = Pairs(file);
    // The one pair beyond the delays is the write itself. The length of 0 adds no delay at the
    // end.
    ASSERT_EQ(pairs.size(), c.delays.size() + 1) << c.ms;
    for (std::size_t i = 0; i < c.delays.size(); ++i) {
      EXPECT_EQ(pairs[i].first, c.delays[i].first ? file[24] : file[23]) << c.ms << " #" << i;
      EXPECT_EQ(pairs[i].second, c.delays[i].second) << c.ms << " #" << i;
    }
  }
}

TEST(Dro, MoreRegistersThanTheTableHoldsIsAnError) {
  std::vector<RegisterWrite> writes;
  // All 127 writes fall at time 0 and name different registers, so the table alone can be what
  // overflows. Without the last one, 126 fit.
  for (int reg = 0; reg < 127; ++reg) writes.push_back({0, static_cast<std::uint8_t>(reg), 0});
  const auto too_many = host::EncodeDro(writes, 0);
  ASSERT_FALSE(too_many);
  EXPECT_NE(too_many.error().find("registers"), std::string::npos);
  writes.pop_back();
  const auto enough = host::EncodeDro(writes, 0);
  ASSERT_TRUE(enough) << enough.error();
  EXPECT_FALSE(enough->empty());
}

class CountingCard final : public machine::SoundCard {
 public:
  void Out(std::uint16_t port, std::uint8_t value) override { outs.emplace_back(port, value); }
  // A fixed answer shows that a read went through to the card.
  std::uint8_t In(std::uint16_t) override { return 0x5A; }
  void RenderUntil(machine::Nanos t) override { rendered = t; }
  std::vector<std::pair<int, int>> outs;
  machine::Nanos rendered = 0;
};

TEST(Dro, TheRecorderKeepsDataWritesWithTheirTimeAndPassesEverythingOn) {
  machine::VirtualClock clock;
  CountingCard card;
  host::DroRecorder recorder(clock, &card);
  recorder.Out(0x388, 0xB0);
  clock.SleepUntil(3 * kNanosPerMs);
  recorder.Out(0x389, 0x31);
  recorder.Out(0x389, 0x32);  // the index stays
  // Writes to port 0x388 choose the register and are not kept: four writes reach the card, two are
  // recorded.
  recorder.Out(0x388, 0x43);
  EXPECT_EQ(recorder.In(0x388), 0x5A);
  recorder.RenderUntil(7);
  ASSERT_EQ(recorder.writes().size(), 2u);
  EXPECT_EQ(recorder.writes()[0].time, 3 * kNanosPerMs);
  EXPECT_EQ(recorder.writes()[1].reg, 0xB0);
  EXPECT_EQ(recorder.writes()[1].value, 0x32);
  EXPECT_EQ(card.outs.size(), 4u);
  EXPECT_EQ(card.rendered, 7);

  const auto path = std::filesystem::temp_directory_path() / "dro_recorder_test.dro";
  EXPECT_TRUE(recorder.Save(path, 20 * kNanosPerMs));
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> saved((std::istreambuf_iterator<char>(in)), {});
  // Save must write the same bytes that encoding the kept writes with the same length gives.
  EXPECT_EQ(saved, *host::EncodeDro(recorder.writes(), 20 * kNanosPerMs));
  std::filesystem::remove(path);
  EXPECT_FALSE(recorder.Save("/proc/no/such/dir/x.dro", 0));
}

// With nothing that wants the sound there is no card: the writes are kept
// all the same, and the program finds the card it looks for.
TEST(Dro, TheRecorderWithoutACardAnswersAsTheCard) {
  machine::VirtualClock clock;
  host::DroRecorder recorder(clock, nullptr);
  recorder.Out(0x388, 0x20);
  recorder.Out(0x389, 0x01);
  recorder.RenderUntil(5);
  ASSERT_EQ(recorder.writes().size(), 1u);
  EXPECT_EQ(recorder.writes()[0].reg, 0x20);
  // A newly made card serves as the reference, so the expected answers are not spelled out here.
  machine::OplSoundCard card;
  for (std::uint16_t port : {0x388, 0x389}) EXPECT_EQ(recorder.In(port), card.In(port)) << port;
}

}  // namespace

#include "machine/dos/music_player.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "machine/dos/runtime_state.h"
#include "machine/hardware/opl_sound_card.h"
#include "show/show_sequence.h"
#include "tests/support/module_builder.h"
#include "tests/support/recording_card.h"
#include "tests/support/sample_recorder.h"
#include "tests/support/virtual_pc.h"

namespace {

using machine::kNanosPerMs;
using machine::kNanosPerSecond;
using machine::OplSoundCard;
using music_test::ModuleBuilder;
using music_test::Peak;
using music_test::RecordingCard;
using music_test::Voice;

constexpr std::uint8_t kCarrier0 = 0x43;

bool IsKeyOff(const RecordingCard::Write& w) {
  return w.reg >= 0xB0 && w.reg <= 0xB8 && !(w.value & 0x20);
}

// One long note on channel 0 at full loudness, so that the carrier's
// attenuation is the fade's step.
ModuleBuilder HeldNote(std::uint8_t note) {
  ModuleBuilder module({0}, 1);
  module.Instrument(0, Voice(0x00, 0x10, false)).Cell(0, 0, 0, note, 0x00);
  return module;
}

class MusicPlayerTest : public testing_support::VirtualPcTest {
 protected:
  MusicPlayerTest() { pc.SetSoundCard(&card); }

  // Takes the tick before the player does, counting what reaches it.
  void InstallPreviousHandler() {
    std::lock_guard lock(pc.timer().InterruptLock());
    pc.timer().Exchange([this] { ++previous_ticks; });
  }

  music_test::SampleRecorder output;
  OplSoundCard opl{pc.clock(), output};
  RecordingCard card{pc.clock(), &opl};
  std::atomic<int> previous_ticks{0};
};

TEST_F(MusicPlayerTest, EndSongDipsAboutNineStepsAndThenIsSilent) {
  ModuleBuilder song = HeldNote(40);
  machine::StartSong(song.data());
  pc.SleepFor(kNanosPerSecond);
  const machine::Nanos fade = Now();
  show::EndSong();
  const machine::Nanos stop = Now();
  EXPECT_EQ(stop - fade, 500 * kNanosPerMs);
  EXPECT_FALSE(machine::RuntimeOf(pc).music.Playing());

  // The level the carrier had when the song was cut off: at 18.2 ticks a
  // second, half a second from here holds nine ticks.
  auto first_key_off = std::find_if(card.writes.begin(), card.writes.end(), IsKeyOff);
  std::optional<std::uint8_t> level;
  for (auto w = card.writes.begin(); w != card.writes.end(); ++w) {
    if (w->reg == kCarrier0 && w->time <= stop && (w->time < stop || w < first_key_off)) {
      level = w->value;
    }
  }
  EXPECT_EQ(level, 9);

  // Nothing more is written once the song is stopped, and the BIOS counts
  // the ticks again.
  const std::size_t written = card.writes.size();
  const std::uint32_t bios_ticks = pc.timer().BiosTickCount();
  pc.SleepFor(2 * kNanosPerSecond);
  opl.RenderUntil(Now());
  EXPECT_EQ(card.writes.size(), written);
  EXPECT_GE(pc.timer().BiosTickCount(), bios_ticks + 36);

  // In the sound: 6.75 dB down (nine steps of 0.75 dB) after the ninth
  // tick, 17 ms before the stop; then a fall to exact silence within a few
  // milliseconds.
  const auto at = [](machine::Nanos t) { return OplSoundCard::SampleAt(t); };
  const int before = Peak(output.samples, at(fade - 100 * kNanosPerMs), at(fade));
  const int dipped = Peak(output.samples, at(stop - 12 * kNanosPerMs), at(stop));
  EXPECT_GT(before, 1000);
  EXPECT_NEAR(double(dipped) / before, 0.46, 0.04) << dipped << " after " << before;
  EXPECT_EQ(Peak(output.samples, at(stop + 5 * kNanosPerMs), output.samples.size()), 0);
}

TEST_F(MusicPlayerTest, StopSongGivesTheTickBackBeforeItKeysOff) {
  InstallPreviousHandler();
  ModuleBuilder song = HeldNote(40);
  machine::StartSong(song.data());
  for (int i = 0; i < 3; ++i) pc.timer().Tick();
  EXPECT_EQ(previous_ticks, 0);  // the player holds the tick and does not pass it on

  // A tick that comes while the first channel is keyed off, as a timer
  // interrupt could, must already go to the previous handler.
  std::atomic<bool> ticked{false};
  std::thread interrupt;
  int previous_at_key_off = -1;
  std::size_t stop_writes = card.writes.size();
  card.on_write = [&](const RecordingCard::Write& w) {
    if (interrupt.joinable() || !IsKeyOff(w)) return;
    interrupt = std::thread([&] {
      pc.timer().Tick();
      ticked = true;
    });
    for (int i = 0; i < 200 && !ticked; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    previous_at_key_off = ticked ? previous_ticks.load() : -1;
  };
  machine::StopSong();
  if (interrupt.joinable()) interrupt.join();
  card.on_write = nullptr;
  EXPECT_EQ(previous_at_key_off, 1) << "the tick was not given back before the key-off";

  // All nine channels are keyed off, and the player is idle.
  bool keyed_off[9] = {};
  for (std::size_t i = stop_writes; i < card.writes.size(); ++i) {
    if (IsKeyOff(card.writes[i])) keyed_off[card.writes[i].reg - 0xB0] = true;
  }
  for (int channel = 0; channel < 9; ++channel) EXPECT_TRUE(keyed_off[channel]) << channel;
  EXPECT_FALSE(machine::RuntimeOf(pc).music.Playing());

  // Stopping or releasing with nothing playing does nothing.
  stop_writes = card.writes.size();
  machine::StopSong();
  machine::ReleaseSong();
  pc.timer().Tick();
  EXPECT_EQ(card.writes.size(), stop_writes);
  EXPECT_EQ(previous_ticks, 2);
}

TEST_F(MusicPlayerTest, ANewSongStopsTheOldOneAndStartsFromItsBeginningUnfaded) {
  InstallPreviousHandler();
  ModuleBuilder first = HeldNote(40), second = HeldNote(52);
  machine::StartSong(first.data());
  for (int i = 0; i < 20; ++i) pc.timer().Tick();
  machine::FadeOutSong();
  for (int i = 0; i < 5; ++i) pc.timer().Tick();
  EXPECT_EQ(card.Last(kCarrier0), 5);

  machine::StartSong(second.data());
  EXPECT_EQ(machine::RuntimeOf(pc).music.Song(), second.data());
  const std::size_t started = card.writes.size();
  pc.timer().Tick();
  // The second song's first row strikes its note on channel 0 at full level.
  EXPECT_EQ(card.Last(kCarrier0), 0);
  bool keyed_on = false;
  for (std::size_t i = started; i < card.writes.size(); ++i) {
    keyed_on |= card.writes[i].reg == 0xB0 && (card.writes[i].value & 0x20);
  }
  EXPECT_TRUE(keyed_on);

  // One stop gives the tick back to the handler from before the first song.
  machine::StopSong();
  pc.timer().Tick();
  EXPECT_EQ(previous_ticks, 1);
}

// The show's thread hammers the operations while another thread plays and
// ticks, as the audio callback does; run it under ThreadSanitizer too.
TEST_F(MusicPlayerTest, OperationsAndTicksExcludeOneAnother) {
  OplSoundCard live;
  pc.SetSoundCard(&live);
  InstallPreviousHandler();
  ModuleBuilder first = HeldNote(40), second = HeldNote(52);

  std::atomic<bool> done{false};
  std::thread audio([&] {
    std::int16_t buffer[64];
    while (!done) {
      live.Render(buffer);
      pc.timer().Tick();
    }
  });
  for (int i = 0; i < 1000; ++i) {
    machine::StartSong((i % 2 ? first : second).data());
    if (i % 3 == 0) std::this_thread::yield();
    machine::FadeOutSong();
    if (i % 5 == 0) machine::StopSong();
  }
  machine::StopSong();
  // The ticks go back to the handler from before.
  const int before = previous_ticks;
  for (int i = 0; i < 1000 && previous_ticks < before + 3; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  done = true;
  audio.join();
  EXPECT_GE(previous_ticks, before + 3);
  EXPECT_FALSE(machine::RuntimeOf(pc).music.Playing());
}

}  // namespace

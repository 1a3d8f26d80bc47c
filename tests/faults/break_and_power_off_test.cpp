// Ctrl-Break and the machine switched off (the window closed) at many
// moments across a whole show, on the virtual clock, and at a few moments
// on the real one.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <span>
#include <thread>
#include <vector>

#include "host/shared/show_runner.h"
#include "host/window/audio_output.h"
#include "machine/dos/music_player.h"
#include "machine/dos/runtime_state.h"
#include "machine/hardware/display_timing.h"
#include "machine/hardware/key_words.h"
#include "machine/hardware/opl_sound_card.h"
#include "resources/resources.h"
#include "show/show_sequence.h"

namespace {

using machine::kNanosPerMs;
using machine::kNanosPerSecond;
using machine::Nanos;

constexpr std::uint16_t kSpace = machine::kKeySpace;
const std::vector<machine::ScheduledKey> kSceneKeys = {{1 * kNanosPerSecond, false, kSpace},
                                                       {3 * kNanosPerSecond, false, kSpace}};

// Whether a frame shows the credits' second line: the last write of the show.
bool ShowsTheCredits(const machine::Frame& frame) {
  if (frame.mode != 3) return false;
  const std::uint8_t* row = frame.memory.data() + 160;
  if (row[0] != 0xFE) return false;
  const auto line = resources::TitleLine.Text();
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (row[2 * (i + 2)] != line[i]) return false;
  }
  return true;
}

class FrameWatch final : public machine::FrameSink {
 public:
  void OnFrame(const machine::Frame& frame) override {
    last = frame.number;
    if (first_credits == 0 && ShowsTheCredits(frame)) first_credits = frame.number;
  }
  std::int64_t last = 0, first_credits = 0;
};

// Switches the machine off as the display shows a given frame.
struct PowerOffAt final : public machine::FrameSink {
  void OnFrame(const machine::Frame& frame) override {
    if (frame.number == at) pc->PowerOff();
  }
  machine::Pc* pc;
  std::int64_t at;
};

// Keeps the card's latest output.
class LastSamples final : public machine::SampleSink {
 public:
  void OnSamples(std::span<const std::int16_t> samples) override {
    latest.assign(samples.begin(), samples.end());
  }
  std::vector<std::int16_t> latest;
};

struct ShowEnd {
  machine::ProgramEnd end;
  Nanos ended_at;
  bool playing;
  bool tick_back_with_the_bios;
  bool card_silent;  // with a sound card: from 20 ms after the end, not a sample heard
};

// The show alone, without the host's clean-up after it, so that what the
// console does on a break is all there is.
machine::ProgramEnd RunProgram(machine::Pc& pc) {
  machine::PcScope scope(pc);
  try {
    show::ShowSequence();
  } catch (const machine::ProgramEnd& end) {
    return end;
  }
  ADD_FAILURE() << "the show returned without ending the program";
  return {-1};
}

// One show on the virtual clock, run by `run`; `setup` adds keys or sinks to
// the machine.
template <typename Setup>
ShowEnd RunVirtualShow(machine::ProgramEnd (*run)(machine::Pc&), bool with_card, Setup&& setup) {
  machine::Pc pc(machine::Pc::TimeBase::kVirtual);
  LastSamples samples;
  machine::OplSoundCard card(pc.clock(), samples);
  if (with_card) pc.SetSoundCard(&card);
  pc.SetTimeLimit(120 * kNanosPerSecond);
  setup(pc);
  ShowEnd end{run(pc), pc.clock().Now(), machine::RuntimeOf(pc).music.Playing(), false, true};
  const std::uint32_t ticks = pc.timer().BiosTickCount();
  pc.timer().Tick();
  end.tick_back_with_the_bios = pc.timer().BiosTickCount() == ticks + 1;
  if (with_card) {
    card.RenderUntil(end.ended_at + 20 * kNanosPerMs);
    samples.latest.clear();
    card.RenderUntil(end.ended_at + 40 * kNanosPerMs);
    end.card_silent = !samples.latest.empty();
    for (std::int16_t s : samples.latest) end.card_silent = end.card_silent && s == 0;
  }
  return end;
}

class BreakAndPowerOff : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RunVirtualShow(RunProgram, false, [](machine::Pc& pc) {
      pc.ScheduleKeys(kSceneKeys);
      pc.AddFrameSink(&reference_);
    });
    ASSERT_GT(reference_.first_credits, 0);
  }
  static FrameWatch reference_;

  static void ExpectSilence(const ShowEnd& run, const std::string& moment) {
    EXPECT_FALSE(run.playing) << moment;
    EXPECT_TRUE(run.tick_back_with_the_bios) << moment;
    EXPECT_TRUE(run.card_silent) << moment;
  }
};
FrameWatch BreakAndPowerOff::reference_;

// The console looks for a break after each key read and each write, so one
// that comes after the credits' last write goes unseen and the show ends
// normally; any earlier one ends it with 255.
TEST_F(BreakAndPowerOff, CtrlBreakAtAnyMomentEndsWith255UnlessTheCreditsAreWritten) {
  int with_255 = 0, with_0 = 0;
  for (std::int64_t frame = 1; frame <= reference_.last; frame += 3) {
    const std::string moment = "Ctrl-Break at frame " + std::to_string(frame);
    const ShowEnd run = RunVirtualShow(RunProgram, frame % 8 == 1, [&](machine::Pc& pc) {
      auto keys = kSceneKeys;
      keys.push_back({machine::RetraceEnd(frame), true, 0});
      pc.ScheduleKeys(keys);
    });
    const bool after_the_credits = frame >= reference_.first_credits;
    EXPECT_EQ(run.end.reason, machine::ProgramEnd::Reason::kExit) << moment;
    EXPECT_EQ(run.end.code, after_the_credits ? 0 : 255) << moment;
    ExpectSilence(run, moment);
    ++(run.end.code == 255 ? with_255 : with_0);
  }
  EXPECT_GT(with_255, 100);
  EXPECT_GT(with_0, 5);
}

// The next wait after the switch-off ends the program; the show's last wait
// is the pause before its exit, so the last frame it shows still comes first.
TEST_F(BreakAndPowerOff, PowerOffAtAnyFrameEndsWith255AndSilence) {
  for (std::int64_t frame = 1; frame <= reference_.last; frame += 2) {
    const std::string moment = "power off at frame " + std::to_string(frame);
    PowerOffAt power_off;
    const ShowEnd run = RunVirtualShow(host::RunShow, frame % 16 == 1, [&](machine::Pc& pc) {
      pc.ScheduleKeys(kSceneKeys);
      power_off.pc = &pc;
      power_off.at = frame;
      pc.AddFrameSink(&power_off);
    });
    EXPECT_EQ(run.end.code, 255) << moment;
    EXPECT_EQ(run.end.reason, machine::ProgramEnd::Reason::kPowerOff) << moment;
    EXPECT_EQ(run.ended_at, machine::RetraceEnd(frame)) << moment;
    ExpectSilence(run, moment);
  }
}

// The window's set-up without the window: the real clock, the card and its
// audio output running the ticks, the show on a thread of its own and the
// keys, the break and the switch-off coming from this one.
struct RealTimeEnd {
  bool ended;
  machine::ProgramEnd end;
  bool playing;
};

RealTimeEnd RunRealTimeShow(const char* audio_driver, std::chrono::milliseconds moment,
                            bool power_off) {
  setenv("SDL_AUDIODRIVER", audio_driver, 1);
  machine::Pc pc(machine::Pc::TimeBase::kReal);
  machine::OplSoundCard card;
  pc.SetSoundCard(&card);
  const host::SoundControls controls;
  host::AudioOutput audio(pc, card, controls);
  auto show = std::async(std::launch::async, [&] { return host::RunShow(pc); });

  using namespace std::chrono_literals;
  const auto start = std::chrono::steady_clock::now();
  const std::pair<std::chrono::milliseconds, std::uint16_t> keys[] = {{200ms, kSpace},
                                                                      {600ms, kSpace}};
  for (const auto& [at, word] : keys) {
    if (at > moment) break;
    std::this_thread::sleep_until(start + at);
    pc.PressKey(word);
  }
  std::this_thread::sleep_until(start + moment);
  power_off ? pc.PowerOff() : pc.PressCtrlBreak();
  for (const auto& [at, word] : keys) {
    if (at <= moment) continue;
    std::this_thread::sleep_until(start + at);
    pc.PressKey(word);
  }
  const bool done = show.wait_for(30s) == std::future_status::ready;
  if (!done) pc.PowerOff();  // so that the test itself ends
  RealTimeEnd result{done, show.get(), machine::RuntimeOf(pc).music.Playing()};
  unsetenv("SDL_AUDIODRIVER");
  return result;
}

// Ctrl-Break from 40 ms on, once the console has taken the break vector;
// before that the show would see only the BIOS's empty key word.
TEST(RealTimeBreakAndPowerOff, EachEndsPromptlyWith255AndTheSongStopped) {
  using namespace std::chrono_literals;
  for (auto moment : {0ms, 40ms, 250ms, 700ms, 1500ms}) {
    for (bool power_off : {false, true}) {
      if (!power_off && moment == 0ms) continue;
      const RealTimeEnd run =
          RunRealTimeShow(power_off ? "no-such-driver" : "dummy", moment, power_off);
      const std::string what =
          (power_off ? "power off at " : "Ctrl-Break at ") + std::to_string(moment.count()) + " ms";
      EXPECT_TRUE(run.ended) << what;
      EXPECT_EQ(run.end.code, 255) << what;
      EXPECT_FALSE(run.playing) << what;
    }
  }
}

}  // namespace

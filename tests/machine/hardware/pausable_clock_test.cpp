#include "machine/hardware/pausable_clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "machine/hardware/pc.h"

namespace {

using machine::Nanos;

// Wall time that moves only when slept through or set, so that a run on it
// is exact; a sleep across `at` stops there and calls `hook` first.
class SteppedWall final : public machine::Clock {
 public:
  Nanos Now() const override {
    std::lock_guard lock(mutex_);
    return now_;
  }
  void SleepUntil(Nanos t) override {
    std::function<void()> hook;
    {
      std::lock_guard lock(mutex_);
      if (t <= now_) return;
      if (hook_ && at_ <= t) {
        now_ = at_;
        hook = std::move(hook_);
        hook_ = {};
      } else {
        now_ = t;
      }
    }
    if (hook) hook();
  }
  void Interrupt() override {}

  void At(Nanos at, std::function<void()> hook) {
    std::lock_guard lock(mutex_);
    at_ = at;
    hook_ = std::move(hook);
  }
  void Set(Nanos t) {
    std::lock_guard lock(mutex_);
    now_ = t;
  }

 private:
  mutable std::mutex mutex_;
  Nanos now_ = 0, at_ = 0;
  std::function<void()> hook_;
};

struct Shown {
  std::int64_t number;
  Nanos time;
  std::uint8_t step;  // how far the program had come
  bool operator==(const Shown&) const = default;
};

class Recorder final : public machine::FrameSink {
 public:
  void OnFrame(const machine::Frame& frame) override {
    shown.push_back({frame.number, frame.time, frame.memory[0]});
  }
  std::vector<Shown> shown;
};

// A program that moves on every 5 ms and marks each step in display memory,
// run on the machine's real time base over a wall clock of the test's. With
// `pause_at`, the clock is paused there and the wall moves on five seconds
// before it resumes.
std::vector<Shown> RunProgram(Nanos pause_at) {
  auto wall_clock = std::make_unique<SteppedWall>();
  SteppedWall& wall = *wall_clock;
  auto pausable = std::make_unique<machine::PausableClock>(std::move(wall_clock));
  machine::PausableClock& clock = *pausable;
  machine::Pc pc(machine::Pc::TimeBase::kReal, std::move(pausable));
  Recorder recorder;
  pc.AddFrameSink(&recorder);
  std::promise<Nanos> paused;
  if (pause_at >= 0) wall.At(pause_at, [&] { clock.Pause(); });
  std::thread program([&] {
    for (int step = 1; step <= 100; ++step) {
      pc.vga().TextMemory()[0] = static_cast<std::uint8_t>(step);
      pc.SleepFor(5 * machine::kNanosPerMs);
    }
  });
  if (pause_at >= 0) {
    while (!clock.Paused()) std::this_thread::yield();
    const Nanos stood = clock.Now();
    wall.Set(pause_at + 5 * machine::kNanosPerSecond);
    EXPECT_EQ(clock.Now(), stood);
    EXPECT_EQ(stood, pause_at);
    clock.Resume();
  }
  program.join();
  EXPECT_EQ(clock.Now(), 500 * machine::kNanosPerMs);
  return recorder.shown;
}

// Paused at any moment, in a wait or between two, the machine goes on
// exactly as if it had never stopped: the same frames at the same times,
// none skipped for the time it stood still.
TEST(PausableClock, APausedRunShowsTheSameFramesAsOneThatWasNot) {
  const std::vector<Shown> straight = RunProgram(-1);
  ASSERT_EQ(straight.size(), 35u);  // 70 Hz for half a second
  for (Nanos at : {Nanos{1}, 3 * machine::kNanosPerMs, Nanos{14'268'000},
                   250 * machine::kNanosPerMs, 499 * machine::kNanosPerMs}) {
    EXPECT_EQ(RunProgram(at), straight) << "paused at " << at;
  }
}

// A switch-off while paused ends the wait at once.
TEST(PausableClock, AnInterruptEndsAPausedWait) {
  machine::PausableClock clock(std::make_unique<SteppedWall>());
  clock.Pause();
  std::thread sleeper([&] { clock.SleepUntil(machine::kNanosPerSecond); });
  clock.Interrupt();
  sleeper.join();
  EXPECT_TRUE(clock.Paused());
  EXPECT_EQ(clock.Now(), 0);
}

}  // namespace

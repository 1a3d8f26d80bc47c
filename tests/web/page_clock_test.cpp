#include "web/driver/page_clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "machine/hardware/display_adapter.h"
#include "machine/hardware/pc.h"
#include "machine/hardware/vga.h"

namespace web {
namespace {

using machine::kNanosPerMs;
using machine::Nanos;

// A page that moves the clock on by `step` each time the show suspends.
struct SteppingPage {
  explicit SteppingPage(Nanos s) : step(s) {}
  Nanos step;
  Nanos wall = 0;
  int suspends = 0;
  std::vector<bool> resumes;
  PageClock* clock = nullptr;
  void Suspend() {
    ++suspends;
    wall += step;
    resumes.push_back(clock->Advance(wall));
  }
};

TEST(PageClock, SleepsEndAtTheirExactMomentOnceThePageHasPassedIt) {
  SteppingPage page(10 * kNanosPerMs);
  PageClock clock([&] { page.Suspend(); });
  page.clock = &clock;

  clock.SleepUntil(35 * kNanosPerMs);
  EXPECT_EQ(clock.Now(), 35 * kNanosPerMs);
  EXPECT_EQ(page.suspends, 4);
  // The page is told to resume the show only once the moment has come.
  EXPECT_EQ(page.resumes, (std::vector<bool>{false, false, false, true}));

  // Moments the page has already passed take no suspension.
  clock.SleepUntil(38 * kNanosPerMs);
  EXPECT_EQ(clock.Now(), 38 * kNanosPerMs);
  EXPECT_EQ(page.suspends, 4);
  clock.SleepUntil(20 * kNanosPerMs);
  EXPECT_EQ(clock.Now(), 38 * kNanosPerMs);
}

TEST(PageClock, APageHeldUpLongLetsTheShowWakeLateInsteadOfReplayingIt) {
  SteppingPage page(10 * machine::kNanosPerSecond);
  PageClock clock([&] { page.Suspend(); });
  page.clock = &clock;
  clock.SleepUntil(kNanosPerMs);
  EXPECT_EQ(clock.Now(), 10 * machine::kNanosPerSecond - PageClock::kMostCatchUp);
  clock.SleepUntil(clock.Now() + kNanosPerMs);
  EXPECT_EQ(page.suspends, 1);
}

TEST(PageClock, AnInterruptEndsASuspendedSleep) {
  PageClock* self = nullptr;
  bool resume = false;
  PageClock clock([&] {
    self->Interrupt();
    resume = self->Advance(0);
  });
  self = &clock;
  clock.SleepUntil(kNanosPerMs);
  EXPECT_TRUE(resume);
  EXPECT_EQ(clock.Now(), 0);
}

// A link to a moment: up to the moment the clock moves by itself, letting the
// page in every kYieldEvery of it; past it, it waits for the page.
TEST(PageClock, RunsOnItsOwnUpToItsMomentThenOnThePages) {
  const Nanos moment = 2 * machine::kNanosPerSecond;
  std::vector<Nanos> suspended_at;
  PageClock* self = nullptr;
  PageClock clock([&] { suspended_at.push_back(self->Now()); }, moment);
  self = &clock;
  for (Nanos t = 0; t <= moment; t += 10 * kNanosPerMs) {
    clock.SleepUntil(t);
    ASSERT_EQ(clock.Now(), t);
  }
  EXPECT_EQ(suspended_at.size(), moment / PageClock::kYieldEvery);
  EXPECT_TRUE(clock.CaughtUp());
  EXPECT_EQ(clock.WaitingFor(), -1);

  // Past the moment a sleep suspends until the page has got there.
  suspended_at.clear();
  PageClock waiting(
      [&] {
        suspended_at.push_back(self->WaitingFor());
        self->Advance(moment + 20 * kNanosPerMs);
      },
      moment);
  self = &waiting;
  waiting.SleepUntil(moment - kNanosPerMs);
  EXPECT_FALSE(waiting.CaughtUp());
  suspended_at.clear();
  waiting.SleepUntil(moment + 15 * kNanosPerMs);
  EXPECT_EQ(suspended_at, (std::vector<Nanos>{moment + 15 * kNanosPerMs}));
  EXPECT_EQ(waiting.Now(), moment + 15 * kNanosPerMs);
}

class CountFrames final : public machine::FrameSink {
 public:
  void OnFrame(const machine::Frame& frame) override { numbers.push_back(frame.number); }
  std::vector<std::int64_t> numbers;
};

// A program waiting for each retrace on a page that draws at `hz`, with the
// retraces following its refreshes: it finds itself in each retrace it waited
// for, in time to change the picture, and every refresh gets one new frame.
TEST(PageClock, RetracesFollowingThePageGiveOneFrameForEachRefresh) {
  for (const int hz : {60, 144}) {
    const Nanos period = machine::kNanosPerSecond / hz;
    Nanos refresh = 0;
    PageClock* clock = nullptr;
    std::unique_ptr<machine::Pc> pc;
    auto owned = std::make_unique<PageClock>([&] {
      refresh += period;
      pc->retraces().FollowDisplay(refresh, period);
      clock->Advance(refresh);
    });
    clock = owned.get();
    pc = std::make_unique<machine::Pc>(machine::Pc::TimeBase::kReal, std::move(owned));
    pc->retraces().FollowDisplay(0, period);
    CountFrames frames;
    pc->AddFrameSink(&frames);
    int in_retrace = 0;
    {
      machine::PcScope scope(*pc);
      for (int i = 0; i < 3 * hz; ++i) {
        machine::WaitRetraceEnd();
        machine::WaitRetraceStart();
        in_retrace += (pc->In(machine::kInputStatus) & machine::kVerticalRetrace) != 0;
      }
    }
    EXPECT_EQ(in_retrace, 3 * hz) << hz;
    EXPECT_EQ(pc->frames_skipped(), 0) << hz;
    ASSERT_GE(frames.numbers.size(), static_cast<std::size_t>(3 * hz - 1)) << hz;
    for (std::size_t i = 1; i < frames.numbers.size(); ++i) {
      ASSERT_EQ(frames.numbers[i], frames.numbers[i - 1] + 1) << hz << " frame " << i;
    }
    EXPECT_LE(refresh, (3 * hz + 1) * period) << hz;
  }
}

}  // namespace
}  // namespace web

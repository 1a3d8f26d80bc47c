// Handing the show's frames to the window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "host/window/latest_frame.h"

namespace {

constexpr machine::Nanos kLong = 60 * machine::kNanosPerSecond;

TEST(LatestFrame, HandsOnTheNewestAndCountsTheLateAndTheReplaced) {
  machine::VirtualClock clock;
  host::LatestFrame latest(clock);
  machine::Frame frame;
  EXPECT_EQ(latest.Take(), nullptr);
  for (int n : {5, 6, 8}) {
    frame.number = n;
    frame.time = n * 10 * machine::kNanosPerMs;
    clock.SleepUntil(frame.time + (n == 6 ? 3 : 0) * machine::kNanosPerMs);
    latest.OnFrame(frame);
  }
  latest.Wait(kLong);  // a frame is there: no wait
  const machine::Frame* taken = latest.Take();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->number, 8);
  EXPECT_EQ(latest.Take(), nullptr);
  const host::LatestFrame::Counts counts = latest.counts();
  EXPECT_EQ(counts.frames, 3);
  EXPECT_EQ(counts.skipped, 1) << "7 missed; those before the first are not the show's";
  EXPECT_EQ(counts.late, 1);
  EXPECT_EQ(counts.replaced, 2);
  EXPECT_EQ(counts.latest, 3 * machine::kNanosPerMs);
  frame.number = 9;
  latest.OnFrame(frame);
  frame.number = 10;
  latest.OnFrame(frame);
  EXPECT_EQ(taken->number, 8) << "the frame taken stays until the next take";
  taken = latest.Take();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->number, 10);
}

// The machine captures straight into the frames that change hands; the one
// the window holds stays as it was taken while the show goes on.
TEST(LatestFrame, AFrameTakenStaysWhileTheMachineCapturesMore) {
  machine::Pc pc(machine::Pc::TimeBase::kVirtual);
  host::LatestFrame latest(pc.clock());
  pc.AddFrameSink(&latest);
  const auto show = [&](std::int64_t from, std::int64_t to) {
    for (std::int64_t n = from; n <= to; ++n) {
      std::fill_n(pc.vga().TextMemory(), machine::kTextMemorySize, static_cast<std::uint8_t>(n));
      pc.SleepUntil(pc.retraces().End(n));
    }
  };
  const auto shows = [](const machine::Frame& frame, std::int64_t n) {
    return frame.number == n &&
           std::all_of(frame.memory.begin(), frame.memory.begin() + machine::kTextMemorySize,
                       [&](std::uint8_t b) { return b == n; });
  };
  show(1, 3);
  const machine::Frame* taken = latest.Take();
  ASSERT_NE(taken, nullptr);
  EXPECT_TRUE(shows(*taken, 3));
  show(4, 4);
  EXPECT_TRUE(shows(*taken, 3)) << "after one frame more";
  show(5, 9);
  EXPECT_TRUE(shows(*taken, 3)) << "after several more";
  taken = latest.Take();
  ASSERT_NE(taken, nullptr);
  EXPECT_TRUE(shows(*taken, 9));
}

// The window's wait ends when the show's thread gives a frame or wakes it,
// and a wake given before the wait is not lost.
TEST(LatestFrame, WaitEndsOnAFrameOrAWake) {
  machine::VirtualClock clock;
  struct Case {
    const char* what;
    void (*give)(host::LatestFrame&);
    bool frame;
  };
  const Case cases[] = {
      {"a frame", [](host::LatestFrame& l) { l.OnFrame(machine::Frame{}); }, true},
      {"a wake", [](host::LatestFrame& l) { l.Wake(); }, false},
  };
  for (const Case& c : cases) {
    for (bool before : {true, false}) {
      host::LatestFrame latest(clock);
      if (before) c.give(latest);
      std::thread show([&] {
        if (!before) c.give(latest);
      });
      latest.Wait(kLong);
      show.join();
      EXPECT_EQ(latest.Take() != nullptr, c.frame) << c.what;
    }
  }
  host::LatestFrame latest(clock);
  latest.Wait(0);
  EXPECT_EQ(latest.Take(), nullptr) << "nothing came";
}

// On X11 a key or a click wakes the window as a frame does, so that a
// paused show answers at once.
TEST(LatestFrame, WaitEndsWhenTheWindowSystemsEventsCome) {
  machine::VirtualClock clock;
  host::LatestFrame latest(clock);
  int events[2];
  ASSERT_EQ(pipe(events), 0);
  const auto start = std::chrono::steady_clock::now();
  std::thread window_system([&] { (void)!write(events[1], "k", 1); });
  latest.Wait(10 * machine::kNanosPerSecond, events[0]);
  window_system.join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(latest.Take(), nullptr);
  close(events[0]);
  close(events[1]);
}

}  // namespace

// Handing the show's frames to the window.
#include <gtest/gtest.h>

#include "host/window/latest_frame.h"

namespace {

TEST(LatestFrame, HandsOnTheNewestAndCountsTheLateAndTheReplaced) {
  machine::VirtualClock clock;
  int wakes = 0;
  host::LatestFrame latest(clock, [&] { ++wakes; });
  machine::Frame frame;
  EXPECT_EQ(latest.Take(), nullptr);
  for (int n : {5, 6, 8}) {
    frame.number = n;
    frame.time = n * 10 * machine::kNanosPerMs;
    clock.SleepUntil(frame.time + (n == 6 ? 3 : 0) * machine::kNanosPerMs);
    latest.OnFrame(frame);
  }
  EXPECT_EQ(wakes, 1) << "one wake until the window takes a frame";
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
  EXPECT_EQ(wakes, 2);
  frame.number = 10;
  latest.OnFrame(frame);
  EXPECT_EQ(taken->number, 8) << "the frame taken stays until the next take";
  taken = latest.Take();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->number, 10);
}

}  // namespace

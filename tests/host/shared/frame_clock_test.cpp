#include "host/shared/frame_clock.h"

#include <gtest/gtest.h>

#include "machine/hardware/display_timing.h"

namespace {

// The key script, the video's timestamps and the sound's end all take frame
// times from the clock; the machine must put its retraces at the same times.
TEST(FrameClock, TheMachinesRetracesEndWhenTheClockSays) {
  for (int hertz : {0, host::FrameClock::kSlowest, 60, 144, 240}) {
    const host::FrameClock clock = hertz ? host::FrameClock(hertz) : host::FrameClock();
    machine::RetraceSchedule retraces;
    clock.Apply(retraces);
    for (std::int64_t n : {1, 2, 59, 60, 61, 3600, 1'000'000}) {
      EXPECT_EQ(retraces.End(n), clock.End(n)) << hertz << " Hz, frame " << n;
      EXPECT_EQ(retraces.NextAfter(clock.End(n) - 1), n) << hertz << " Hz, frame " << n;
      EXPECT_EQ(retraces.NextAfter(clock.End(n)), n + 1) << hertz << " Hz, frame " << n;
    }
    const double per_second = hertz ? hertz : machine::kFramesPerSecond;
    EXPECT_DOUBLE_EQ(clock.PerSecond(), per_second);
    // Ten minutes of frames stay within a sample of the sound at 48 kHz.
    EXPECT_NEAR(static_cast<double>(clock.End(36000)), 36000 / per_second * 1e9, 2e4) << hertz;
  }
}

}  // namespace

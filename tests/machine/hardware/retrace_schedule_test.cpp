/*
 * Checks the numbering and timing of retraces, first on the VGA's own schedule, then after
 * FollowDisplay has tied them to a display's refreshes. The last test runs a virtual machine on
 * such a schedule and compares its frame times, retrace waits and status port with it.
 */
#include "machine/hardware/retrace_schedule.h"

#include <gtest/gtest.h>

#include "machine/dos/console.h"
#include "machine/hardware/display_adapter.h"
#include "machine/hardware/display_timing.h"
#include "tests/support/virtual_pc.h"

namespace {

using machine::Nanos;
constexpr Nanos k60Hz = 1'000'000'000 / 60;

TEST(RetraceSchedule, ByDefaultTheVgasOwn) {
  machine::RetraceSchedule schedule;
  for (std::int64_t n : {1, 2, 70, 100000}) {
    EXPECT_EQ(schedule.End(n), machine::RetraceEnd(n));
    EXPECT_EQ(schedule.Start(n), machine::RetraceStart(n));
  }
  for (Nanos t : {Nanos{0}, machine::RetraceEnd(7) - 1, machine::RetraceEnd(7)}) {
    EXPECT_EQ(schedule.NextAfter(t), machine::NextRetraceAfter(t));
    EXPECT_EQ(schedule.InRetrace(t), machine::InRetrace(t));
  }
}

TEST(RetraceSchedule, FollowingADisplayEachRetraceEndsMidwayBetweenTwoRefreshes) {
  machine::RetraceSchedule schedule;
  const Nanos refresh = 1'000'000'000;  // frame 71 of the VGA's ends just after
  schedule.FollowDisplay(refresh, k60Hz);
  const std::int64_t next = schedule.NextAfter(refresh);
  EXPECT_EQ(next, machine::NextRetraceAfter(refresh)) << "the numbers go on";
  // Half of 16,666,666 ns is 8,333,333, so this retrace ends at 1,008,333,333 ns.
  EXPECT_EQ(schedule.End(next), refresh + k60Hz / 2);
  EXPECT_EQ(schedule.End(next + 3) - schedule.End(next + 2), k60Hz);
  // Steps of a seventh of a period try many phases: NextAfter must give the first retrace that
  // ends strictly after t.
  for (Nanos t = refresh - 3 * k60Hz; t < refresh + 5 * k60Hz; t += k60Hz / 7) {
    const std::int64_t n = schedule.NextAfter(t);
    EXPECT_GT(schedule.End(n), t);
    EXPECT_LE(schedule.End(n - 1), t);
  }
  EXPECT_TRUE(schedule.InRetrace(schedule.End(next) - 1));
  EXPECT_FALSE(schedule.InRetrace(schedule.End(next)));

  // The next refresh a little late: the retraces after it follow.
  schedule.FollowDisplay(refresh + k60Hz + 300'000, k60Hz);
  EXPECT_EQ(schedule.End(next + 1), refresh + k60Hz + 300'000 + k60Hz / 2);
}

class FollowingPc : public testing_support::VirtualPcTest {
 protected:
  void SetUp() override { pc.AddFrameSink(&recorder); }
  testing_support::FrameRecorder recorder;
};

TEST_F(FollowingPc, ShowsOneFramePerRefreshAndItsWaitsKeepToThem) {
  pc.retraces().FollowDisplay(0, k60Hz);
  machine::PauseMs(1000);
  // Frames come at 8.3 ms and every 16.7 ms from there; the sixtieth falls at 991.7 ms and the
  // next, at 1008.3 ms, is past the pause.
  EXPECT_EQ(recorder.frames.size(), 60u);
  EXPECT_EQ(recorder.frames[0].time, k60Hz / 2);
  EXPECT_EQ(recorder.frames[1].time - recorder.frames[0].time, k60Hz);

  machine::WaitRetraceStart();
  // Bit 3 of the VGA's status port is set during vertical retrace.
  EXPECT_EQ(pc.In(0x3DA) & 8, 8);
  machine::WaitRetraceEnd();
  EXPECT_EQ(Now(), 60 * k60Hz + k60Hz / 2);
  EXPECT_EQ(pc.frames_skipped(), 0);
}

}  // namespace

/*
 * Moves the machine's clock with waits and pauses and checks what happens at which nanosecond:
 * retrace edges, frames handed to sinks, timer ticks, key arrivals and the end of a run. The
 * TimingTest cases run on the virtual PC, where time passes in the waits themselves, so moments
 * can be compared exactly. The LateWakeUps cases build their own Pc on a clock that oversleeps,
 * and check that passes and frames still pair up.
 */
#include <gtest/gtest.h>

#include "machine/dos/console.h"
#include "machine/hardware/display_adapter.h"
#include "machine/hardware/display_timing.h"
#include "machine/hardware/key_words.h"
#include "tests/support/virtual_pc.h"

namespace {

using machine::Nanos;

// The recorder is attached before the test body runs, so frames[0] is frame 1 and frames[i] is
// number i + 1 as long as none is skipped.
class TimingTest : public testing_support::VirtualPcTest {
 protected:
  void SetUp() override { pc.AddFrameSink(&recorder); }
  testing_support::FrameRecorder recorder;
};

// A frame lasts 1 / 70.086 s, about 14.268 ms, and its retrace is the last two scan lines, 63,555
// ns. A retrace includes its start and excludes its end, so at RetraceEnd(7) the next one is
// already 8, while one nanosecond earlier it is still 7.
TEST(DisplayTiming, SeventyFramesASecondWithATwoLineRetrace) {
  EXPECT_NEAR(machine::kFramesPerSecond, 70.086, 0.001);
  EXPECT_NEAR(machine::RetraceEnd(1), 14'268'123, 1);
  EXPECT_NEAR(machine::RetraceEnd(1) - machine::RetraceStart(1), 63'555, 1);
  EXPECT_FALSE(machine::InRetrace(0));
  EXPECT_TRUE(machine::InRetrace(machine::RetraceStart(5)));
  EXPECT_FALSE(machine::InRetrace(machine::RetraceEnd(5)));
  EXPECT_EQ(machine::NextRetraceAfter(machine::RetraceEnd(7)), 8);
  EXPECT_EQ(machine::NextRetraceAfter(machine::RetraceEnd(7) - 1), 7);
}

TEST_F(TimingTest, WaitsFollowTheRetraceBit) {
  machine::WaitRetraceEnd();  // not in a retrace: returns at once
  EXPECT_EQ(Now(), 0);
  machine::WaitRetraceStart();
  EXPECT_EQ(Now(), machine::RetraceStart(1));
  EXPECT_EQ(pc.In(0x3DA) & 8, 8);
  machine::WaitRetraceStart();  // already in it
  EXPECT_EQ(Now(), machine::RetraceStart(1));
  machine::WaitRetraceEnd();
  EXPECT_EQ(Now(), machine::RetraceEnd(1));
  EXPECT_EQ(pc.In(0x3DA) & 8, 0);
}

// At time 0 the first wait for an end returns at once, so pass n stops at the start of retrace n.
// A frame is handed over at its retrace's end, hence 139 frames and not 140.
TEST_F(TimingTest, AFramePassTakesOneFrame) {
  for (int i = 0; i < 140; ++i) {
    machine::WaitRetraceEnd();
    machine::WaitRetraceStart();
  }
  EXPECT_EQ(Now(), machine::RetraceStart(140));
  EXPECT_EQ(recorder.frames.size(), 139u);
}

TEST_F(TimingTest, EachFrameShowsTheStateAtItsRetraceEnd) {
  machine::SetVideoMode(0x13);
  machine::WaitRetraceStart();
  machine::FrameBuffer()[0] = 7;  // written during retrace 1: shown by frame 1
  machine::WaitRetraceEnd();
  machine::FrameBuffer()[0] = 9;  // written during frame 2's display
  // The pause runs from 14.27 to 114.27 ms and so crosses the ends of retraces 2 to 8, the last at
  // 114.15 ms.
  machine::PauseMs(100);
  ASSERT_GE(recorder.frames.size(), 3u);
  EXPECT_EQ(recorder.frames[0].number, 1);
  EXPECT_EQ(recorder.frames[0].memory[0], 7);
  EXPECT_EQ(recorder.frames[1].number, 2);
  EXPECT_EQ(recorder.frames[1].memory[0], 9);
  EXPECT_EQ(recorder.frames[1].time, machine::RetraceEnd(2));
}

// 1000 ms / 14.268 ms = 70.09, so one long pause must hand over 70 separate frames, numbered
// without a gap.
TEST_F(TimingTest, PausesShowEveryFrameTheyCross) {
  machine::PauseMs(1000);
  ASSERT_EQ(recorder.frames.size(), 70u);
  for (std::size_t i = 0; i < recorder.frames.size(); ++i) {
    EXPECT_EQ(recorder.frames[i].number, static_cast<std::int64_t>(i + 1));
  }
  EXPECT_EQ(pc.frames_skipped(), 0);
}

// The timer runs at about 18.2065 ticks a second. The part of a tick left after the first second
// must carry over: restarting the count each second would give 180 after ten seconds, not 182.
TEST_F(TimingTest, TheSystemTimerTicksAtItsRate) {
  machine::PauseMs(1000);
  EXPECT_EQ(pc.timer().BiosTickCount(), 18u);
  machine::PauseMs(9000);
  EXPECT_EQ(pc.timer().BiosTickCount(), 182u);
}

TEST_F(TimingTest, ScheduledKeysArriveAtTheirTime) {
  pc.ScheduleKeys({{machine::RetraceEnd(3), false, machine::kKeySpace}});
  // Retrace 3 ends at 42.80 ms, so 42 ms is just short of the key. The display is on at that
  // moment, so the wait below returns at once and the next two reach the key's exact time.
  machine::PauseMs(42);
  EXPECT_FALSE(pc.keyboard().HasKey());
  machine::WaitRetraceEnd();
  machine::WaitRetraceStart();
  machine::WaitRetraceEnd();
  EXPECT_TRUE(pc.keyboard().HasKey());
}

TEST_F(TimingTest, ATimeLimitEndsAWaitingRun) {
  pc.SetTimeLimit(2 * machine::kNanosPerSecond);
  EXPECT_EQ(testing_support::ExitCodeOf([] { machine::PauseMs(3000); }), 3);
  EXPECT_LE(Now(), 2 * machine::kNanosPerSecond);
}

// PowerOff itself returns; the run ends in the following wait, with code 255 where a time limit
// gives 3.
TEST_F(TimingTest, PowerOffEndsTheNextWait) {
  pc.PowerOff();
  EXPECT_EQ(testing_support::ExitCodeOf([] { machine::WaitRetraceStart(); }), 255);
}

}  // namespace

namespace {

// Wakes every sleeper 100 us late, longer than the retrace lasts, as a busy
// host would.
class LateClock final : public machine::Clock {
 public:
  machine::Nanos Now() const override { return now_; }
  // The max keeps time from running backwards when the target is long past.
  void SleepUntil(machine::Nanos t) override { now_ = std::max(now_, t + 100'000); }
  void Interrupt() override {}

 private:
  machine::Nanos now_ = 0;
};

// A sleep until a retrace's start wakes 36,445 ns after its end. The frame due at that end must
// still get the row scan written after the wake-up. Both registers receive the pass number, so a
// frame mixing two passes shows unequal values.
TEST(LateWakeUps, DoNotSplitAPassAcrossTwoFrames) {
  // The logo scene's pass: the start address after the retrace ends, the
  // row scan during the next retrace; each frame must show both of one pass.
  machine::Pc pc(machine::Pc::TimeBase::kReal, std::make_unique<LateClock>());
  machine::PcScope scope(pc);
  testing_support::FrameRecorder recorder;
  pc.AddFrameSink(&recorder);
  for (std::uint8_t pass = 1; pass <= 20; ++pass) {
    machine::WaitRetraceEnd();
    machine::SetStartAddress(pass);
    machine::WaitRetraceStart();
    machine::SetPresetRowScan(pass);
  }
  // Lets the last pass reach its frame.
  machine::WaitRetraceEnd();
  ASSERT_GE(recorder.frames.size(), 19u);
  for (const auto& frame : recorder.frames) {
    EXPECT_EQ(frame.start_address, frame.preset_row_scan) << "frame " << frame.number;
  }
}

TEST(LateWakeUps, StillGiveOnePassPerFrame) {
  machine::Pc pc(machine::Pc::TimeBase::kReal, std::make_unique<LateClock>());
  machine::PcScope scope(pc);
  for (int i = 0; i < 70; ++i) {
    machine::WaitRetraceEnd();
    machine::WaitRetraceStart();
  }
  // Were a frame lost to each late wake-up, 70 passes would take about 140 frames and go well
  // beyond this bound.
  EXPECT_LT(pc.clock().Now(), machine::RetraceEnd(71));
  EXPECT_EQ(pc.frames_skipped(), 0);
}

}  // namespace

// Child processes, signals and files of the host.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "host/latest_frame.h"
#include "host/piped_command.h"
#include "host/screenshot.h"
#include "host/stop_signals.h"

namespace {

// Write and CloseInput take an index into the descriptor list {3, 4}, so input 0 is the child's
// descriptor 3 and input 1 its descriptor 4.
TEST(PipedCommand, FeedsTheChildsDescriptorsAndTellsItsExitCodeAndErrors) {
  std::string error;
  int code = 0;
  auto command = host::PipedCommand::Start(
      {"sh", "-c", "a=$(cat <&3); b=$(cat <&4); echo \"$a$b\" >&2; exit 7"}, {3, 4}, error, code);
  ASSERT_TRUE(command) << error;
  EXPECT_TRUE(command->Write(0, "one", 3));
  EXPECT_TRUE(command->Write(1, "two", 3));
  // The first cat ends only at end of file on descriptor 3. Input 1 is left open on purpose of the
  // check: the child can exit only if Wait ends that input too.
  command->CloseInput(0);
  EXPECT_EQ(command->Wait(), 7);
  EXPECT_EQ(command->Errors(), "onetwo\n");
}

TEST(PipedCommand, WritingToAChildThatStoppedReadingFails) {
  // Without this, writing to a pipe whose reader is gone would kill the test process instead of
  // making the write fail.
  std::signal(SIGPIPE, SIG_IGN);
  std::string error;
  int code = 0;
  auto command = host::PipedCommand::Start({"sh", "-c", "exit 0"}, {3}, error, code);
  ASSERT_TRUE(command) << error;
  // One MiB is more than a pipe holds by default, so the write cannot succeed by fitting in the
  // buffer before the child has exited.
  std::vector<char> lots(1 << 20);
  EXPECT_FALSE(command->Write(0, lots.data(), lots.size()));
  EXPECT_EQ(command->Wait(), 0);
}

TEST(PipedCommand, AMissingCommandIsToldBeforeAnythingRuns) {
  std::string error;
  int code = 0;
  EXPECT_FALSE(host::PipedCommand::Start({"no-such-command-anywhere"}, {3}, error, code));
  EXPECT_EQ(code, ENOENT);
  EXPECT_NE(error.find("no-such-command-anywhere"), std::string::npos);
}

TEST(PipedCommand, KillingEndsAChildThatWouldRunOn) {
  std::string error;
  int code = 0;
  auto command = host::PipedCommand::Start({"sleep", "100"}, {}, error, code);
  ASSERT_TRUE(command) << error;
  command->Kill();
  // A child ended by a signal has no exit code, and Wait tells that as -1.
  EXPECT_EQ(command->Wait(), -1);
}

TEST(StopSignals, SigtermAndSigintCallTheStopActionOnAThreadOfTheirOwn) {
  for (int signal : {SIGTERM, SIGINT}) {
    // Atomic because the action runs on another thread while this one polls the count.
    std::atomic<int> stops{0};
    {
      // The inner block ends this object before the count is checked and before the next signal
      // gets an object of its own.
      host::StopSignals stop_signals;
      stop_signals.OnStop([&] { ++stops; });
      kill(getpid(), signal);
      // Polls for at most 500 times 2 ms, about a second, so that a lost signal fails the test
      // instead of hanging it.
      for (int i = 0; i < 500 && stops == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      EXPECT_TRUE(stop_signals.stopped());
      stop_signals.OnStop({});
    }
    EXPECT_EQ(stops, 1) << "signal " << signal;
  }
}

TEST(StopSignals, ASignalBeforeThereIsAStopActionIsActedOnOnceThereIs) {
  host::StopSignals stop_signals;
  kill(getpid(), SIGTERM);
  for (int i = 0; i < 500 && !stop_signals.stopped(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  int stops = 0;
  stop_signals.OnStop([&] { ++stops; });
  // There is no wait before this check: for a signal already received, the action must have run by
  // the time OnStop returns.
  EXPECT_EQ(stops, 1);
  // The action refers to stops, which is destroyed before stop_signals, so it is taken away while
  // stops still exists.
  stop_signals.OnStop({});
}

TEST(Screenshot, NamedByTheTimeAndNeverOverAnotherFile) {
  const auto dir = std::filesystem::temp_directory_path() / "bbsintro_screenshot_test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  // The names are relative and looked up in the current directory, so the test moves into its own
  // and goes back at the end.
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  std::tm when{};
  // A std::tm counts years from 1900 and months from 0, so month 2 is March, written as 03.
  when.tm_year = 2024 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 9;
  when.tm_hour = 7;
  when.tm_min = 5;
  when.tm_sec = 3;
  EXPECT_EQ(host::ScreenshotName(when), "bbsintro-20240309-070503.png");
  std::ofstream("bbsintro-20240309-070503.png") << "taken";
  EXPECT_EQ(host::ScreenshotName(when), "bbsintro-20240309-070503-2.png");
  std::ofstream("bbsintro-20240309-070503-2.png") << "taken";
  EXPECT_EQ(host::ScreenshotName(when), "bbsintro-20240309-070503-3.png");

  machine::RgbImage image{2, 1, {255, 0, 0, 0, 0, 255}};
  const std::string saved = host::SaveScreenshot(image);
  EXPECT_EQ(saved.rfind("bbsintro-", 0), 0u) << saved;
  EXPECT_TRUE(std::filesystem::exists(saved));
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(dir);
}

TEST(LatestFrame, HandsOnTheNewestAndCountsTheLateAndTheReplaced) {
  machine::VirtualClock clock;
  int wakes = 0;
  host::LatestFrame latest(clock, [&] { ++wakes; });
  machine::Frame frame;
  EXPECT_EQ(latest.Take(), nullptr);
  // Frame n is due at n times 10 ms. Frame 6 arrives at 63 ms instead of 60, which makes the one
  // late frame and the greatest lateness of 3 ms. Nothing is taken meanwhile, so 6 replaces 5 and
  // 8 replaces 6.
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
  // Frame 8 has been taken, so the next frame to arrive wakes the window again.
  EXPECT_EQ(wakes, 2);
  frame.number = 10;
  latest.OnFrame(frame);
  EXPECT_EQ(taken->number, 8) << "the frame taken stays until the next take";
  taken = latest.Take();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->number, 10);
}

}  // namespace

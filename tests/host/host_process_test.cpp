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

#include "host/piped_command.h"
#include "host/screenshot.h"
#include "host/stop_signals.h"

namespace {

TEST(PipedCommand, FeedsTheChildsDescriptorsAndTellsItsExitCodeAndErrors) {
  std::string error;
  int code = 0;
  auto command = host::PipedCommand::Start(
      {"sh", "-c", "a=$(cat <&3); b=$(cat <&4); echo \"$a$b\" >&2; exit 7"}, {3, 4}, error, code);
  ASSERT_TRUE(command) << error;
  EXPECT_TRUE(command->Write(0, "one", 3));
  EXPECT_TRUE(command->Write(1, "two", 3));
  command->CloseInput(0);
  EXPECT_EQ(command->Wait(), 7);
  EXPECT_EQ(command->Errors(), "onetwo\n");
}

TEST(PipedCommand, WritingToAChildThatStoppedReadingFails) {
  std::signal(SIGPIPE, SIG_IGN);
  std::string error;
  int code = 0;
  auto command = host::PipedCommand::Start({"sh", "-c", "exit 0"}, {3}, error, code);
  ASSERT_TRUE(command) << error;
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
  EXPECT_EQ(command->Wait(), -1);
}

TEST(StopSignals, SigtermAndSigintCallStopOnceOnAThreadOfTheirOwn) {
  for (int signal : {SIGTERM, SIGINT}) {
    std::atomic<int> stops{0};
    {
      host::StopSignals stop_signals([&] { ++stops; });
      kill(getpid(), signal);
      kill(getpid(), signal);
      for (int i = 0; i < 500 && !stop_signals.stopped(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      EXPECT_TRUE(stop_signals.stopped());
    }
    EXPECT_EQ(stops, 1) << "signal " << signal;
  }
}

TEST(Screenshot, NamedByTheTimeAndNeverOverAnotherFile) {
  const auto dir = std::filesystem::temp_directory_path() / "bbsintro_screenshot_test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  std::tm when{};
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

}  // namespace

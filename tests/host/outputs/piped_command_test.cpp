// The child process an output is piped into.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "host/outputs/piped_command.h"

namespace {

TEST(PipedCommand, FeedsTheChildsDescriptorsAndTellsItsExitCodeAndErrors) {
  // Inputs are numbered by their place in the list: input 0 is the child's descriptor 3 and input
  // 1 its descriptor 4.
  auto started = host::PipedCommand::Start(
      {"sh", "-c", "a=$(cat <&3); b=$(cat <&4); echo \"$a$b\" >&2; exit 7"}, {3, 4});
  ASSERT_TRUE(started) << started.error();
  const auto& command = *started;
  EXPECT_TRUE(command->Write(0, "one", 3));
  EXPECT_TRUE(command->Write(1, "two", 3));
  // The first cat ends when its input closes. Input 1 is left open here, so Wait has to close it,
  // or the second cat would read on and the child would not exit.
  command->CloseInput(0);
  EXPECT_EQ(command->Wait(), 7);
  EXPECT_EQ(command->Errors(), "onetwo\n");
}

TEST(PipedCommand, WritingToAChildThatStoppedReadingFails) {
  // By default SIGPIPE would end the test's own process; ignored, it lets the write fail with an
  // error.
  std::signal(SIGPIPE, SIG_IGN);
  auto started = host::PipedCommand::Start({"sh", "-c", "exit 0"}, {3});
  ASSERT_TRUE(started) << started.error();
  const auto& command = *started;
  // More than the largest pipe holds.
  std::vector<char> lots(16 << 20);
  EXPECT_FALSE(command->Write(0, lots.data(), lots.size()));
  EXPECT_EQ(command->Wait(), 0);
}

TEST(PipedCommand, AMissingCommandIsToldBeforeAnythingRuns) {
  const auto started = host::PipedCommand::Start({"no-such-command-anywhere"}, {3});
  ASSERT_FALSE(started);
  EXPECT_EQ(started.failure().system_error, ENOENT);
  EXPECT_NE(started.error().find("no-such-command-anywhere"), std::string::npos);
}

TEST(PipedCommand, KillingEndsAChildThatWouldRunOn) {
  auto started = host::PipedCommand::Start({"sleep", "100"}, {});
  ASSERT_TRUE(started) << started.error();
  const auto& command = *started;
  command->Kill();
  // A child ended by a signal has no exit code, and Wait gives -1 for it.
  EXPECT_EQ(command->Wait(), -1);
}

}  // namespace

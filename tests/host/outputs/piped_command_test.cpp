// The child process an output is piped into.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include "host/outputs/piped_command.h"

namespace {

// The list {3, 4} ties input 0 to the child's descriptor 3 and input 1 to 4. Each cat ends only at
// end of file, so CloseInput(0) releases the first, while input 1 is left for Wait to end.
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
  // Under the default action the broken pipe would end the test process before Write could return
  // false.
  std::signal(SIGPIPE, SIG_IGN);
  std::string error;
  int code = 0;
  auto command = host::PipedCommand::Start({"sh", "-c", "exit 0"}, {3}, error, code);
  ASSERT_TRUE(command) << error;
  // More than the largest pipe holds.
  std::vector<char> lots(16 << 20);
  // A short write could fit in the pipe's buffer and succeed before the child exits.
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
  // A child ended by a signal has no exit code, so Wait gives -1.
  EXPECT_EQ(command->Wait(), -1);
}

}  // namespace

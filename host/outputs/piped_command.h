#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/shared/result.h"

namespace host {

// A command run as a child process that reads from pipes we write, on file
// descriptors of its own; its standard output goes nowhere and what it says
// on standard error is kept for the error message.
class PipedCommand {
 public:
  // Starts the command (argv[0] searched on PATH) with one pipe into each of
  // the child's descriptors in `inputs`; fails, with the system's errno, if
  // it cannot be started. With stop_at_first_error the
  // child is killed as soon as it says anything on standard error: for a
  // command that says only errors and may then wait for input we will not
  // give it.
  static Result<std::unique_ptr<PipedCommand>> Start(const std::vector<std::string>& argv,
                                                     const std::vector<int>& inputs,
                                                     bool stop_at_first_error = false);
  ~PipedCommand();  // kills the child if it still runs
  PipedCommand(const PipedCommand&) = delete;
  PipedCommand& operator=(const PipedCommand&) = delete;

  // Writes all bytes into input i; false once the child stopped reading.
  bool Write(std::size_t i, const void* data, std::size_t bytes);
  void CloseInput(std::size_t i);
  // Closes every input, waits for the child; its exit code, or -1 if a
  // signal ended it.
  int Wait();
  // From any thread, also while another waits.
  void Kill();
  // The end of what the child wrote on standard error.
  std::string Errors();

 private:
  PipedCommand() = default;
  void ReadErrors(int fd);

  pid_t pid_ = -1;
  bool stop_at_first_error_ = false;
  std::vector<int> inputs_;
  std::thread error_reader_;
  std::mutex mutex_;
  std::string errors_;
  std::mutex kill_mutex_;  // pid_ as Kill reads it
};

}  // namespace host

#include "host/outputs/piped_command.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace host {
namespace {

constexpr std::size_t kKeptErrorBytes = 4096;
// Above any descriptor the child is given, so the moves cannot collide.
constexpr int kFirstOwnDescriptor = 32;
// A video picture is megabytes: through the default 64 KiB the two processes
// would take turns thousands of times a second. Unprivileged processes may
// have up to 1 MiB (fs.pipe-max-size) by default.
constexpr int kPipeBytes = 1 << 20;

bool MakePipe(int fds[2]) {
  int raw[2];
  if (pipe2(raw, O_CLOEXEC) != 0) return false;
  for (int i = 0; i < 2; ++i) {
    fds[i] = fcntl(raw[i], F_DUPFD_CLOEXEC, kFirstOwnDescriptor);
    close(raw[i]);
  }
  return fds[0] >= 0 && fds[1] >= 0;
}

}  // namespace

Result<std::unique_ptr<PipedCommand>> PipedCommand::Start(const std::vector<std::string>& argv,
                                                          const std::vector<int>& inputs,
                                                          bool stop_at_first_error) {
  std::unique_ptr<PipedCommand> command(new PipedCommand);
  command->stop_at_first_error_ = stop_at_first_error;
  std::vector<int> child_ends;
  int errors[2] = {-1, -1};
  auto fail = [&](const std::string& what, int code) {
    for (int fd : child_ends) close(fd);
    if (errors[0] >= 0) close(errors[0]);
    if (errors[1] >= 0) close(errors[1]);
    return Failure{what + ": " + std::strerror(code), code};
  };
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    int fds[2];
    if (!MakePipe(fds)) return fail("cannot make a pipe", errno);
    child_ends.push_back(fds[0]);
    command->inputs_.push_back(fds[1]);
    // Where the system allows less, the pipe keeps its size.
    fcntl(fds[1], F_SETPIPE_SZ, kPipeBytes);
  }
  if (!MakePipe(errors)) return fail("cannot make a pipe", errno);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errors[1], 2);
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    posix_spawn_file_actions_adddup2(&actions, child_ends[i], inputs[i]);
  }
  // A group of its own: a Ctrl+C at the terminal is ours to handle, not the
  // child's, and the signals we block are not blocked in it.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);

  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const int spawned =
      posix_spawnp(&command->pid_, args[0], &actions, &attributes, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) {
    command->pid_ = -1;
    return fail("cannot run " + argv[0], spawned);
  }
  for (int fd : child_ends) close(fd);
  close(errors[1]);
  const int reader = errors[0];
  command->error_reader_ = std::thread([c = command.get(), reader] { c->ReadErrors(reader); });
  return command;
}

PipedCommand::~PipedCommand() {
  if (pid_ > 0) {
    Kill();
    Wait();
  }
  for (int fd : inputs_) {
    if (fd >= 0) close(fd);
  }
  if (error_reader_.joinable()) error_reader_.join();
}

void PipedCommand::ReadErrors(int fd) {
  char buffer[1024];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    {
      std::lock_guard lock(mutex_);
      errors_.append(buffer, static_cast<std::size_t>(n));
      if (errors_.size() > 2 * kKeptErrorBytes) errors_.erase(0, errors_.size() - kKeptErrorBytes);
    }
    // Not yet reaped: Wait waits for this thread first.
    if (stop_at_first_error_) kill(pid_, SIGKILL);
  }
  close(fd);
}

bool PipedCommand::Write(std::size_t i, const void* data, std::size_t bytes) {
  const auto* p = static_cast<const char*>(data);
  while (bytes > 0) {
    if (inputs_[i] < 0) return false;
    const ssize_t n = write(inputs_[i], p, bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    bytes -= static_cast<std::size_t>(n);
  }
  return true;
}

void PipedCommand::CloseInput(std::size_t i) {
  if (inputs_[i] >= 0) close(inputs_[i]);
  inputs_[i] = -1;
}

int PipedCommand::Wait() {
  for (std::size_t i = 0; i < inputs_.size(); ++i) CloseInput(i);
  if (pid_ <= 0) return -1;
  // Standard error ends when the child does; only then is it reaped, so that
  // the reader never signals a process id that is free again.
  if (error_reader_.joinable()) error_reader_.join();
  // Waited for as it is, then reaped under the lock, so that a Kill from
  // another thread never signals a process id that is free again either.
  siginfo_t info{};
  while (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
  }
  int status = 0;
  {
    std::lock_guard lock(kill_mutex_);
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void PipedCommand::Kill() {
  std::lock_guard lock(kill_mutex_);
  if (pid_ > 0) kill(pid_, SIGKILL);
}

std::string PipedCommand::Errors() {
  std::lock_guard lock(mutex_);
  return errors_.size() > kKeptErrorBytes ? errors_.substr(errors_.size() - kKeptErrorBytes)
                                          : errors_;
}

}  // namespace host

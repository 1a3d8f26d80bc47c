#pragma once

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <functional>
#include <thread>

namespace host {

// Turns SIGINT and SIGTERM into a call of `stop` on a thread of its own, as
// a closed window would end the run; the machine's power switch takes locks
// and cannot be pressed from a signal handler. Construct it before any other
// thread starts, so that every thread leaves both signals to it.
class StopSignals {
 public:
  explicit StopSignals(std::function<void()> stop);
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  bool stopped() const { return stopped_; }

 private:
  sigset_t signals_{}, previous_mask_{};
  std::atomic<bool> closing_{false}, stopped_{false};
  std::thread waiter_;
};

}  // namespace host

#pragma once

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace host {

// Turns SIGINT, SIGTERM and SIGHUP into a call of the stop action, on a thread of its
// own, as a closed window would end the run; the machine's power switch takes
// locks and cannot be pressed from a signal handler. Construct it before any
// other thread starts, so that every thread leaves the signals to it.
class StopSignals {
 public:
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // What a signal does from now on; called at once if one came already.
  // Clear it (an empty action) before what it stops goes away.
  void OnStop(std::function<void()> stop);
  bool stopped() const { return stopped_; }

 private:
  sigset_t signals_{}, previous_mask_{};
  std::atomic<bool> closing_{false}, stopped_{false};
  std::mutex mutex_;
  std::function<void()> stop_;
  std::thread waiter_;
};

}  // namespace host

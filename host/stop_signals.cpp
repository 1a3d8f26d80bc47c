#include "host/stop_signals.h"

namespace host {

StopSignals::StopSignals() {
  sigemptyset(&signals_);
  sigaddset(&signals_, SIGINT);
  sigaddset(&signals_, SIGTERM);
  // A closed terminal or a dropped connection: the user has gone, and the
  // run ends as a closed window does, leaving no half-written file.
  sigaddset(&signals_, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &signals_, &previous_mask_);
  waiter_ = std::thread([this] {
    int signal = 0;
    while (sigwait(&signals_, &signal) == 0 && !closing_) {
      std::lock_guard lock(mutex_);
      stopped_ = true;
      if (stop_) stop_();
    }
  });
}

StopSignals::~StopSignals() {
  closing_ = true;
  pthread_kill(waiter_.native_handle(), SIGTERM);
  waiter_.join();
  // A signal that came while the stop was under way (a second SIGTERM, or
  // one sent to the process group as well) is answered by it: let it not
  // kill the process once the signals are let through again.
  const timespec no_wait{};
  while (sigtimedwait(&signals_, nullptr, &no_wait) > 0) {
  }
  // Stopped by a signal, the process is ending as asked: a copy still on
  // its way (timeout sends the second whenever it is next scheduled) stays
  // blocked and goes with it.
  if (!stopped_) pthread_sigmask(SIG_SETMASK, &previous_mask_, nullptr);
}

void StopSignals::OnStop(std::function<void()> stop) {
  std::lock_guard lock(mutex_);
  stop_ = std::move(stop);
  if (stopped_ && stop_) stop_();
}

}  // namespace host

/*
 * Subtracts the total time spent paused from the wrapped clock's time. A sleeper adds that total
 * back to get its wall deadline and checks again after each wake, since a pause may have moved it.
 */
#include "machine/hardware/pausable_clock.h"

namespace machine {

PausableClock::PausableClock(std::unique_ptr<Clock> wall) : wall_(std::move(wall)) {}

Nanos PausableClock::NowLocked() const {
  // Paused at wall time 100 with 30 already stopped, this stays at 70. Resuming at 150 makes
  // stopped_ 80, and 150 - 80 is 70 again.
  return (paused_ ? paused_at_ : wall_->Now()) - stopped_;
}

Nanos PausableClock::Now() const {
  std::lock_guard lock(mutex_);
  return NowLocked();
}

void PausableClock::SleepUntil(Nanos t) {
  std::unique_lock lock(mutex_);
  while (!interrupted_ && NowLocked() < t) {
    if (paused_) {
      resumed_.wait(lock, [&] { return !paused_ || interrupted_; });
      continue;
    }
    // A pause that comes meanwhile is seen on waking: the time then falls
    // short of t and the wait goes on.
    const Nanos until = t + stopped_;
    // Holding the mutex through the sleep would block Now, Pause and Interrupt until the wake.
    lock.unlock();
    wall_->SleepUntil(until);
    lock.lock();
  }
}

void PausableClock::Interrupt() {
  {
    std::lock_guard lock(mutex_);
    interrupted_ = true;
  }
  resumed_.notify_all();
  wall_->Interrupt();
}

void PausableClock::Pause() {
  std::lock_guard lock(mutex_);
  if (paused_) return;
  paused_at_ = wall_->Now();
  paused_ = true;
}

void PausableClock::Resume() {
  {
    std::lock_guard lock(mutex_);
    if (!paused_) return;
    stopped_ += wall_->Now() - paused_at_;
    paused_ = false;
  }
  resumed_.notify_all();
}

bool PausableClock::Paused() const {
  std::lock_guard lock(mutex_);
  return paused_;
}

}  // namespace machine

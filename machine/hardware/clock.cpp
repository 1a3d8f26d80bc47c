/*
 * Measures time from construction on the steady clock, with sleeps that another thread can cut
 * short.
 */
#include "machine/hardware/clock.h"

namespace machine {

RealClock::RealClock() : start_(std::chrono::steady_clock::now()) {}

Nanos RealClock::Now() const {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() -
                                                              start_)
      .count();
}

void RealClock::SleepUntil(Nanos t) {
  std::unique_lock lock(mutex_);
  // The predicate keeps spurious wake-ups from ending the sleep early.
  wake_.wait_until(lock, start_ + std::chrono::nanoseconds(t), [&] { return interrupted_; });
}

void RealClock::Interrupt() {
  {
    // Setting the flag under the mutex keeps a sleeper from missing the notification between its
    // test and its wait.
    std::lock_guard lock(mutex_);
    interrupted_ = true;
  }
  wake_.notify_all();
}

}  // namespace machine

/*
 * Keeps one interrupt handler and runs it under the lock; the first one installed counts BIOS
 * ticks.
 */
#include "machine/hardware/timer.h"

#include <utility>

namespace machine {

Timer::Timer() {
  handler_ = [this] { bios_ticks_.fetch_add(1, std::memory_order_relaxed); };
}

Timer::Handler Timer::Exchange(Handler handler) {
  return std::exchange(handler_, std::move(handler));
}

void Timer::Tick() {
  std::lock_guard lock(lock_);
  handler_();
}

}  // namespace machine

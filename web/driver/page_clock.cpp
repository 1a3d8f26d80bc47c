/*
 * Sleeps jump straight to their target up to moment_; later ones suspend until Advance has raised
 * bound_ far enough or Interrupt ends them.
 */
#include "web/driver/page_clock.h"

#include <algorithm>

namespace web {

void PageClock::SleepUntil(machine::Nanos t) {
  if (t <= moment_ && !interrupted_) {
    if (t >= next_yield_) {
      next_yield_ = t + kYieldEvery;
      suspend_();
    }
    now_ = bound_ = std::max(now_, t);
    return;
  }
  while (t > bound_ && !interrupted_) {
    waiting_for_ = t;
    suspend_();
  }
  waiting_for_ = -1;
  now_ = std::max(now_, std::min(t, bound_));
}

void PageClock::Interrupt() {
  interrupted_ = true;
}

bool PageClock::Advance(machine::Nanos wall) {
  bound_ = std::max(bound_, wall);
  // A bound raised to 10 s puts now_ at 9.75 s or later.
  now_ = std::max(now_, bound_ - kMostCatchUp);
  return waiting_for_ >= 0 && (waiting_for_ <= bound_ || interrupted_);
}

}  // namespace web

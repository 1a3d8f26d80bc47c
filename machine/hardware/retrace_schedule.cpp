/*
 * Converts between a retrace's number and its end time, by the fixed VGA timing or by counting
 * periods from the anchor FollowDisplay sets.
 */
#include "machine/hardware/retrace_schedule.h"

#include "machine/hardware/display_timing.h"

namespace machine {
namespace {

std::int64_t FloorDiv(Nanos a, Nanos b) {
  // Plain division rounds toward zero, which is wrong before the anchor: -5 / 10 gives 0,
  // corrected here to -1.
  return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

}  // namespace

Nanos RetraceSchedule::End(std::int64_t n) const {
  if (!following_) return RetraceEnd(n);
  std::lock_guard lock(mutex_);
  return anchor_end_ + (n - anchor_) * period_;
}

Nanos RetraceSchedule::Start(std::int64_t n) const {
  return End(n) - kRetraceDots * 40'000 / 1007;
}

std::int64_t RetraceSchedule::NextAfter(Nanos t) const {
  if (!following_) return NextRetraceAfter(t);
  std::lock_guard lock(mutex_);
  return anchor_ + FloorDiv(t - anchor_end_, period_) + 1;
}

void RetraceSchedule::FollowDisplay(Nanos refresh, Nanos period) {
  if (period <= 0) return;
  // Called before locking because NextAfter may take the same mutex. Its result lets the numbering
  // carry on from the old schedule.
  const std::int64_t next = NextAfter(refresh);
  std::lock_guard lock(mutex_);
  anchor_ = next;
  anchor_end_ = refresh + period / 2;
  period_ = period;
  following_ = true;
}

}  // namespace machine

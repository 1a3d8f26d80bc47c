/*
 * Keeps just the newest frame between OnFrame and Take, with the counts under the same mutex.
 */
#include "host/latest_frame.h"

#include <algorithm>

namespace host {

void LatestFrame::OnFrame(const machine::Frame& frame) {
  const machine::Nanos lateness = clock_.Now() - frame.time;
  {
    std::lock_guard lock(mutex_);
    frame_ = frame;
    ++counts_.frames;
    // Frame 7 followed by 10 adds 2.
    if (last_number_ >= 0) counts_.skipped += frame.number - last_number_ - 1;
    last_number_ = frame.number;
    if (lateness > kLate) ++counts_.late;
    counts_.latest = std::max(counts_.latest, lateness);
    if (fresh_) ++counts_.replaced;
    fresh_ = true;
  }
  if (!wake_pending_.exchange(true)) wake_();
}

bool LatestFrame::Take(machine::Frame& out) {
  // Cleared before looking, so a frame arriving after this look raises a new wake.
  wake_pending_ = false;
  std::lock_guard lock(mutex_);
  if (!fresh_) return false;
  out = frame_;
  fresh_ = false;
  return true;
}

LatestFrame::Counts LatestFrame::counts() {
  std::lock_guard lock(mutex_);
  return counts_;
}

}  // namespace host

#include "host/window/latest_frame.h"

#include <algorithm>

namespace host {

void LatestFrame::OnFrame(const machine::Frame& frame) {
  const machine::Nanos lateness = clock_.Now() - frame.time;
  *filling_ = frame;
  {
    std::lock_guard lock(mutex_);
    std::swap(filling_, waiting_);
    ++counts_.frames;
    if (last_number_ >= 0) counts_.skipped += frame.number - last_number_ - 1;
    last_number_ = frame.number;
    if (lateness > kLate) ++counts_.late;
    counts_.latest = std::max(counts_.latest, lateness);
    if (fresh_) ++counts_.replaced;
    fresh_ = true;
  }
  if (!wake_pending_.exchange(true)) wake_();
}

const machine::Frame* LatestFrame::Take() {
  wake_pending_ = false;
  std::lock_guard lock(mutex_);
  if (!fresh_) return nullptr;
  std::swap(waiting_, taken_);
  fresh_ = false;
  return taken_.get();
}

LatestFrame::Counts LatestFrame::counts() {
  std::lock_guard lock(mutex_);
  return counts_;
}

}  // namespace host

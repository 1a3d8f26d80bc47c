#include "host/window/latest_frame.h"

#include <algorithm>
#include <chrono>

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
  arrived_.notify_one();
}

void LatestFrame::Wake() {
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  arrived_.notify_one();
}

void LatestFrame::Wait(machine::Nanos timeout) {
  std::unique_lock lock(mutex_);
  arrived_.wait_for(lock, std::chrono::nanoseconds(timeout), [this] { return fresh_ || woken_; });
  woken_ = false;
}

const machine::Frame* LatestFrame::Take() {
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

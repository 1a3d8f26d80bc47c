#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "machine/hardware/clock.h"

namespace machine {

// When the vertical retraces come. By default the VGA's own, 70.086 a second
// (display_timing.h). A window may lock them to its display instead, one
// retrace midway between each two refreshes, so that every refresh shows
// exactly one new frame whatever the display's rate.
class RetraceSchedule {
 public:
  Nanos End(std::int64_t n) const;  // when retrace n ends
  Nanos Start(std::int64_t n) const;
  std::int64_t NextAfter(Nanos t) const;  // the first retrace that ends after t
  bool InRetrace(Nanos t) const { return t >= Start(NextAfter(t)); }

  // Any thread: the display refreshed at `refresh` and does so every
  // `period`. From the first retrace after the refresh on, they end midway
  // between two refreshes.
  void FollowDisplay(Nanos refresh, Nanos period);

 private:
  std::atomic<bool> following_{false};
  mutable std::mutex mutex_;
  // Following the display: retrace `anchor_` ends at `anchor_end_`, and the
  // others a period apart.
  std::int64_t anchor_ = 0;
  Nanos anchor_end_ = 0, period_ = 0;
};

}  // namespace machine

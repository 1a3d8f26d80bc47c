#pragma once

#include <cstdint>

#include "machine/hardware/clock.h"
#include "machine/hardware/retrace_schedule.h"

namespace host {

// The display frames of a headless run: the VGA's own, 70.086 a second, or a
// display clock of a whole number of hertz, one show frame for each of its
// refreshes, with frame n ending n periods after program start. Rates from
// kSlowest up: a period shorter than two of the VGA's.
class FrameClock {
 public:
  static constexpr int kSlowest = 50;

  FrameClock() = default;  // the VGA's
  explicit FrameClock(int hertz) : hertz_(hertz) {}

  int hertz() const { return hertz_; }  // 0 for the VGA's own
  double PerSecond() const;
  machine::Nanos End(std::int64_t n) const;
  // Puts the machine's retraces on this clock.
  void Apply(machine::RetraceSchedule& retraces) const;

 private:
  machine::Nanos Period() const;
  int hertz_ = 0;
};

}  // namespace host

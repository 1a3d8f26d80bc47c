#include "host/shared/frame_clock.h"

#include "machine/hardware/display_timing.h"

namespace host {

machine::Nanos FrameClock::Period() const {
  return (1'000'000'000 + hertz_ / 2) / hertz_;
}

double FrameClock::PerSecond() const {
  return hertz_ ? hertz_ : machine::kFramesPerSecond;
}

machine::Nanos FrameClock::End(std::int64_t n) const {
  return hertz_ ? n * Period() : machine::RetraceEnd(n);
}

void FrameClock::Apply(machine::RetraceSchedule& retraces) const {
  // A display that refreshed half a period after the start, before the VGA's
  // first retrace ends, puts the end of retrace n at n periods.
  if (hertz_) retraces.FollowDisplay(Period() - Period() / 2, Period());
}

}  // namespace host

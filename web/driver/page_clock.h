#pragma once

#include <functional>

#include "machine/hardware/clock.h"

namespace web {

// Real time as the page hands it over. A browser page has one thread, so the
// show cannot block in its waits: the page moves the clock's bound on to the
// wall clock at each display refresh and each batch of sound, a wait whose
// moment the bound has passed ends at exactly that moment, and a wait for a
// later moment suspends the show until the page has got there.
//
// A clock for a link to a moment first runs on its own up to `moment`, as
// the emulated clock does, and only then on the page's; on the way it
// suspends every kYieldEvery of its time, so the page stays responsive.
class PageClock final : public machine::Clock {
 public:
  // `suspend` returns once the page resumes the show.
  explicit PageClock(std::function<void()> suspend, machine::Nanos moment = 0)
      : suspend_(std::move(suspend)), moment_(moment), next_yield_(kYieldEvery) {}

  machine::Nanos Now() const override { return now_; }
  void SleepUntil(machine::Nanos t) override;
  void Interrupt() override;

  // Page side: the wall clock reads `wall`. Tells whether the show waits for
  // a moment now reached and is to be resumed.
  bool Advance(machine::Nanos wall);
  // Whether the clock runs on the page's time now, past its moment.
  bool CaughtUp() const { return now_ >= moment_ || waiting_for_ >= 0; }
  // The moment the show waits for, if it does.
  machine::Nanos WaitingFor() const { return waiting_for_; }

  // A page held up for longer (a frozen tab) does not replay every step it
  // missed; the show finds itself late, as a program on a busy PC would.
  static constexpr machine::Nanos kMostCatchUp = machine::kNanosPerSecond / 4;
  static constexpr machine::Nanos kYieldEvery = machine::kNanosPerSecond / 4;

 private:
  std::function<void()> suspend_;
  machine::Nanos moment_, next_yield_;
  machine::Nanos now_ = 0, bound_ = 0;
  machine::Nanos waiting_for_ = -1;
  bool interrupted_ = false;
};

}  // namespace web

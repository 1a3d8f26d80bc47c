#pragma once

#include <functional>

#include "machine/hardware/clock.h"

namespace web {

// Real time as the page hands it over. A browser page has one thread, so the
// show cannot block in its waits: the page moves the clock's bound on to the
// wall clock at each display refresh and each batch of sound, a wait whose
// moment the bound has passed ends at exactly that moment, and a wait for a
// later moment suspends the show until the page has got there.
class PageClock final : public machine::Clock {
 public:
  // `suspend` returns once the page resumes the show.
  explicit PageClock(std::function<void()> suspend) : suspend_(std::move(suspend)) {}

  machine::Nanos Now() const override { return now_; }
  void SleepUntil(machine::Nanos t) override;
  void Interrupt() override;

  // Page side: the wall clock reads `wall`. Tells whether the show waits for
  // a moment now reached and is to be resumed.
  bool Advance(machine::Nanos wall);

  // A page held up for longer (a frozen tab) does not replay every step it
  // missed; the show finds itself late, as a program on a busy PC would.
  static constexpr machine::Nanos kMostCatchUp = machine::kNanosPerSecond / 4;

 private:
  std::function<void()> suspend_;
  machine::Nanos now_ = 0, bound_ = 0;
  machine::Nanos waiting_for_ = -1;
  bool interrupted_ = false;
};

}  // namespace web

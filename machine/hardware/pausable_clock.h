#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "machine/hardware/clock.h"

namespace machine {

// Another clock's time that can be stopped: while paused Now() stands still
// and sleepers wait, and after Resume the time goes on from where it stood,
// so that nothing that follows the machine's time sees the pause.
class PausableClock final : public Clock {
 public:
  explicit PausableClock(std::unique_ptr<Clock> wall);

  Nanos Now() const override;
  void SleepUntil(Nanos t) override;
  void Interrupt() override;

  // Any thread.
  void Pause();
  void Resume();
  bool Paused() const;

 private:
  Nanos NowLocked() const;

  std::unique_ptr<Clock> wall_;
  mutable std::mutex mutex_;
  std::condition_variable resumed_;
  bool paused_ = false, interrupted_ = false;
  Nanos paused_at_ = 0;  // on the wall clock
  Nanos stopped_ = 0;    // wall time spent paused so far
};

}  // namespace machine

#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace machine {

// Machine time in nanoseconds since program start.
using Nanos = std::int64_t;

inline constexpr Nanos kNanosPerMs = 1'000'000;
inline constexpr Nanos kNanosPerSecond = 1'000'000'000;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual Nanos Now() const = 0;
  // Returns once Now() >= t, or earlier if Interrupt() was called.
  virtual void SleepUntil(Nanos t) = 0;
  // Wakes a sleeper early (the window was closed); later sleeps return at once.
  virtual void Interrupt() = 0;
};

// Wall time on the steady clock; waits sleep the thread.
class RealClock final : public Clock {
 public:
  RealClock();
  Nanos Now() const override;
  void SleepUntil(Nanos t) override;
  void Interrupt() override;

 private:
  std::chrono::steady_clock::time_point start_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool interrupted_ = false;
};

// Emulated time: waits return at once and move time forward, so a run is
// fully deterministic and as fast as the host allows.
class VirtualClock final : public Clock {
 public:
  Nanos Now() const override { return now_; }
  void SleepUntil(Nanos t) override {
    if (t > now_) now_ = t;
  }
  void Interrupt() override {}

 private:
  Nanos now_ = 0;
};

}  // namespace machine

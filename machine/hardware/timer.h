#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

#include "machine/hardware/clock.h"

namespace machine {

// The PC's system timer (PIT channel 0 at its default divisor) and the vector
// of its interrupt. A handler that takes the vector keeps the previous one to
// give it back; the BIOS handler counts ticks.
class Timer {
 public:
  using Handler = std::function<void()>;

  static constexpr double kTicksPerSecond = 1'193'182.0 / 65'536.0;
  // Tick k (k >= 1) comes at k * 65536 / 1193182 s.
  static constexpr Nanos TickTime(std::int64_t k) {
    return static_cast<Nanos>((static_cast<__int128>(k) * 65'536 * kNanosPerSecond) / 1'193'182);
  }

  Timer();

  // Installs a handler and returns the one it replaces. Call with the
  // interrupt lock held, as a program would with interrupts off.
  Handler Exchange(Handler handler);
  // One tick of the timer: runs the current handler with interrupts off.
  void Tick();

  // Held while an interrupt handler runs; code that shares state with a
  // handler takes it, as it would disable interrupts on a PC.
  std::mutex& InterruptLock() { return lock_; }

  std::uint32_t BiosTickCount() const { return bios_ticks_.load(); }

 private:
  std::mutex lock_;
  Handler handler_;
  std::atomic<std::uint32_t> bios_ticks_{0};
};

}  // namespace machine

/*
 * Splits each buffer at the samples where timer ticks fall.
 */
#include "machine/hardware/sound_clock.h"

#include <algorithm>

namespace machine {

void SoundClock::Fill(std::span<std::int16_t> out) {
  while (!out.empty()) {
    const std::int64_t tick = OplSoundCard::SampleAt(Timer::TickTime(next_tick_));
    // If the tick lies beyond this buffer, n is all that is left and the tick waits for a later
    // call.
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(tick - samples_, out.size()));
    card_.Render(out.first(n));
    out = out.subspan(n);
    samples_ += static_cast<std::int64_t>(n);
    if (samples_ == tick) {
      timer_.Tick();
      ++next_tick_;
    }
  }
}

}  // namespace machine

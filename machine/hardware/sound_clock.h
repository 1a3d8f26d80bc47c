#pragma once

#include <cstdint>
#include <span>

#include "machine/hardware/opl_sound_card.h"
#include "machine/hardware/timer.h"

namespace machine {

// Real time: the sound card's output is the clock of the timer. Each fill
// renders the card up to the next tick's sample, runs the tick there and
// goes on, so every tick falls on the sample where the virtual clock puts it.
class SoundClock {
 public:
  SoundClock(OplSoundCard& card, Timer& timer) : card_(card), timer_(timer) {}

  void Fill(std::span<std::int16_t> out);
  // Samples made so far.
  std::int64_t samples() const { return samples_; }

 private:
  OplSoundCard& card_;
  Timer& timer_;
  std::int64_t samples_ = 0;
  std::int64_t next_tick_ = 1;
};

}  // namespace machine

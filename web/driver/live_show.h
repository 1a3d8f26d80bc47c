#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "machine/hardware/opl_sound_card.h"
#include "machine/hardware/pc.h"
#include "machine/hardware/sound_clock.h"
#include "web/driver/frame_pixels.h"
#include "web/driver/page_clock.h"

namespace web {

// The show in real time on the page: the wall clock the page hands over, the
// timer ticking on the sound the page plays, frames taken as the page draws.
class LiveShow {
 public:
  explicit LiveShow(std::function<void()> suspend);

  // From power-on to the show's end; suspends at each wait the page has not
  // reached yet.
  machine::ProgramEnd Run();

  // Page side, between the show's steps.
  bool Advance(machine::Nanos wall) { return clock_->Advance(wall); }
  // The card's next `count` samples; the timer ticks where they fall.
  std::span<const std::int16_t> Sound(std::size_t count);
  machine::Pc& pc() { return pc_; }
  PageClock& clock() { return *clock_; }
  FramePixels& frames() { return frames_; }

 private:
  PageClock* clock_;
  machine::Pc pc_;
  machine::OplSoundCard card_;
  machine::SoundClock sound_;
  FramePixels frames_;
  std::vector<std::int16_t> samples_;
};

}  // namespace web

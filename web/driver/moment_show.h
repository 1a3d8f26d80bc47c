#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "machine/hardware/opl_sound_card.h"
#include "machine/hardware/pc.h"
#include "web/driver/frame_pixels.h"
#include "web/driver/page_clock.h"

namespace web {

// A link to a moment: the show on the emulated clock with a headless key
// script, as `bbsintro --headless` runs it, silently and as fast as it goes
// up to the moment, then at the page's pace with its sound. The machine keeps
// its emulated timeline (the same retraces, timer ticks and samples), so the
// frames and the sound from the moment on are the headless program's.
//
// The page moves the clock a little ahead of what the speaker has played, so
// the card has made the sound before it is due, and shows the frame of what
// is being heard.
class MomentShow final : public machine::FrameSink, machine::SampleSink {
 public:
  MomentShow(std::vector<machine::ScheduledKey> keys, machine::Nanos moment,
             std::function<void()> suspend);

  machine::ProgramEnd Run();

  // Page side, between the show's steps.
  bool CaughtUp() const { return clock_->CaughtUp(); }
  bool Advance(machine::Nanos time) { return clock_->Advance(time); }
  // The sound made from the moment on and not yet taken.
  std::span<const std::int16_t> Sound() const;
  void TakeSound(std::size_t count);
  // The latest frame shown by `heard` if the page has not had it yet; with
  // its pixels when `pixels`.
  const FramePicture* FrameAt(machine::Nanos heard, bool pixels);
  machine::Pc& pc() { return pc_; }
  PageClock& clock() { return *clock_; }
  FramePixels& frames() { return frames_; }

 private:
  machine::Frame* NextFrame() override;
  void OnFrame(const machine::Frame& frame) override;
  void OnSamples(std::span<const std::int16_t> samples) override;

  // Frames ahead of the sound: the clock runs ahead of it by well under this.
  static constexpr std::size_t kFramesKept = 32;

  PageClock* clock_;
  machine::Pc pc_;
  machine::OplSoundCard card_;
  std::vector<machine::Frame> kept_;
  std::int64_t frames_seen_ = 0;
  std::int64_t given_ = -1;  // the number of the frame last handed to frames_
  FramePixels frames_;
  std::int64_t first_sample_, samples_made_ = 0;
  std::vector<std::int16_t> sound_;
  std::size_t sound_taken_ = 0;
};

}  // namespace web

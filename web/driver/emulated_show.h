#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "machine/hardware/opl_sound_card.h"
#include "machine/hardware/pc.h"
#include "web/driver/frame_pixels.h"

namespace web {

// The show on the emulated clock, as `bbsintro --headless` runs it: the same
// keys at the same moments give the same frames and samples. Each frame goes
// to the page as it comes, and the show waits until the page has taken it.
class EmulatedShow final : public machine::FrameSink, machine::SampleSink {
 public:
  using FrameTaker = std::function<void(const FramePicture&)>;
  EmulatedShow(std::vector<machine::ScheduledKey> keys, machine::Nanos time_limit,
               FrameTaker take_frame);

  machine::ProgramEnd Run();
  // The card's whole output, up to where the run ended.
  std::span<const std::int16_t> samples() const { return samples_; }
  FramePixels& frames() { return frames_; }
  machine::Pc& pc() { return pc_; }

 private:
  void OnFrame(const machine::Frame& frame) override;
  void OnSamples(std::span<const std::int16_t> samples) override;

  machine::Pc pc_{machine::Pc::TimeBase::kVirtual};
  machine::OplSoundCard card_;
  FramePixels frames_;
  FrameTaker take_frame_;
  std::vector<std::int16_t> samples_;
};

}  // namespace web

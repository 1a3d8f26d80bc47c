#include "host/window/sound_controls.h"

#include <algorithm>

namespace host {

void SoundControls::SetVolume(int volume) {
  volume_ = std::clamp(volume, 0, kMaxVolume);
}

void SoundControls::Fill(machine::SoundClock& clock, std::span<std::int16_t> out) const {
  if (paused_) {
    std::fill(out.begin(), out.end(), std::int16_t{0});
    return;
  }
  clock.Fill(out);
  const int volume = muted_ ? 0 : volume_.load();
  if (volume == kMaxVolume) return;
  // The ear hears loudness about as the cube root of amplitude, so a cubed
  // gain makes the steps sound even, as a mixer's fader does.
  const double share = static_cast<double>(volume) / kMaxVolume;
  const auto gain = static_cast<std::int32_t>(share * share * share * 65536);
  for (std::int16_t& s : out) s = static_cast<std::int16_t>((s * gain) >> 16);
}

}  // namespace host

#pragma once

#include <atomic>
#include <cstdint>
#include <span>

#include "machine/hardware/sound_clock.h"

namespace host {

// What the listener controls of the sound on its way to the device: a pause,
// which stops the machine's sound and with it the timer it runs, a mute and
// a volume, which only change what is heard.
class SoundControls {
 public:
  static constexpr int kMaxVolume = 100;

  explicit SoundControls(int volume = kMaxVolume) { SetVolume(volume); }

  // Any thread.
  void SetPaused(bool paused) { paused_ = paused; }
  bool paused() const { return paused_; }
  void SetMuted(bool muted) { muted_ = muted; }
  bool muted() const { return muted_; }
  void SetVolume(int volume);  // clamped to 0..kMaxVolume
  int volume() const { return volume_; }

  // The device's next samples: the machine's at the volume, or silence while
  // paused, when the machine's sound and timer stand still.
  void Fill(machine::SoundClock& clock, std::span<std::int16_t> out) const;

 private:
  std::atomic<bool> paused_{false}, muted_{false};
  std::atomic<int> volume_{kMaxVolume};
};

}  // namespace host

#pragma once

#include <SDL.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "host/window/sound_controls.h"
#include "machine/hardware/opl_sound_card.h"
#include "machine/hardware/pc.h"
#include "machine/hardware/sound_clock.h"

namespace host {

// Plays the sound card on the default audio device, whose callback also runs
// the machine's timer ticks. Without a device the ticks come from the real
// clock instead and the show runs the same, silently. The controls pause,
// mute and set the volume.
class AudioOutput {
 public:
  AudioOutput(machine::Pc& pc, machine::OplSoundCard& card, const SoundControls& controls);
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

 private:
  static void Callback(void* self, Uint8* stream, int bytes);
  void TickSilently();

  machine::Pc& pc_;
  const SoundControls& controls_;
  machine::SoundClock clock_;
  SDL_AudioDeviceID device_ = 0;
  std::thread ticker_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
};

}  // namespace host

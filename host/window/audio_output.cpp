#include "host/window/audio_output.h"

#include <alsa/asoundlib.h>

#include <chrono>
#include <cstdio>
#include <span>

namespace host {
namespace {
// About 43 ms a buffer: the sound still follows the show within a display
// frame or three, and the audio thread wakes only some 23 times a second.
constexpr Uint16 kBufferSamples = 2048;

// ALSA, which SDL may try, tells stderr of each step that finds no sound
// card; the one line that matters is ours.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

AudioOutput::AudioOutput(machine::Pc& pc, machine::OplSoundCard& card,
                         const SoundControls& controls)
    : pc_(pc), controls_(controls), clock_(card, pc.timer()) {
  snd_lib_error_set_handler(&IgnoreAlsaError);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
    SDL_AudioSpec want{};
    want.freq = machine::OplSoundCard::kSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kBufferSamples;
    want.callback = &AudioOutput::Callback;
    want.userdata = this;
    // SDL converts if the device wants another format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  if (device_ != 0) {
    SDL_PauseAudioDevice(device_, 0);
    return;
  }
  std::fprintf(stderr, "bbsintro: no audio device (%s); the show runs without sound\n",
               SDL_GetError());
  ticker_ = std::thread([this] { TickSilently(); });
}

AudioOutput::~AudioOutput() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  ticker_.join();
}

void AudioOutput::Callback(void* self, Uint8* stream, int bytes) {
  auto* samples = reinterpret_cast<std::int16_t*>(stream);
  auto& output = *static_cast<AudioOutput*>(self);
  output.controls_.Fill(output.clock_,
                        std::span(samples, static_cast<std::size_t>(bytes) / sizeof(std::int16_t)));
}

void AudioOutput::TickSilently() {
  std::unique_lock lock(mutex_);
  for (std::int64_t k = 1;; ++k) {
    const machine::Nanos due = machine::Timer::TickTime(k);
    // While paused the machine's time stands still, and the wait with it.
    while (!stopping_ && pc_.clock().Now() < due) {
      const machine::Nanos left = due - pc_.clock().Now();
      wake_.wait_for(
          lock, std::chrono::nanoseconds(controls_.paused() ? 20 * machine::kNanosPerMs : left));
    }
    if (stopping_) return;
    lock.unlock();
    pc_.timer().Tick();
    lock.lock();
  }
}

}  // namespace host

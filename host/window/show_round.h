#pragma once

#include <SDL.h>

#include <optional>
#include <thread>

#include "host/options.h"
#include "host/window/audio_output.h"
#include "host/window/display_pacing.h"
#include "host/window/frame_presenter.h"
#include "host/window/latest_frame.h"
#include "host/window/show_state.h"
#include "host/window/sound_controls.h"
#include "machine/hardware/opl_sound_card.h"
#include "machine/hardware/pausable_clock.h"
#include "machine/hardware/pc.h"

namespace host {

// One play of the show on a fresh machine wired to the window: its frames
// for the window, its sound card on the audio device, a script's keys on its
// own clock as in a headless run. Its thread runs the program, then waits at
// the prompt or holds the credits as `state` says, and tells `state` and the
// window when it is done.
class ShowRound {
 public:
  // Starts the round's thread on `pc`, paused if `paused`.
  ShowRound(const Options& options, ShowState& state, machine::Pc& pc,
            machine::PausableClock& clock, SDL_Window* window, FramePresenter& presenter,
            const SoundControls& controls, bool paused);
  // Switches the machine off if its thread still runs, and waits for it.
  ~ShowRound();
  ShowRound(const ShowRound&) = delete;
  ShowRound& operator=(const ShowRound&) = delete;

  // The window's thread, once `state` says the round ended.
  void Join();

  machine::Pc& pc() { return pc_; }
  machine::PausableClock& clock() { return clock_; }
  LatestFrame& latest() { return latest_; }
  DisplayPacing& pacing() { return pacing_; }

 private:
  void Run();

  ShowState& state_;
  machine::Pc& pc_;
  machine::PausableClock& clock_;
  LatestFrame latest_;
  machine::OplSoundCard card_;
  std::optional<AudioOutput> audio_;
  DisplayPacing pacing_;
  std::thread thread_;
};

}  // namespace host

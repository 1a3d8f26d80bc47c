#pragma once

#include <SDL.h>

#include <memory>

#include "host/options.h"
#include "host/stop_signals.h"
#include "host/window/frame_presenter.h"
#include "machine/hardware/pc.h"

namespace host {

// Plays the show in the window until it ends: each time on a machine of its
// own, left in `pc`, with its frames drawn by the presenter, its sound card
// on the audio device and the window's keys pressed on its keyboard. As the
// options ask, the last screen stays until a key, a click or a close, or the
// show starts again. A stop signal closes the window. Tells the frame
// statistics on stderr if the options ask for them.
machine::ProgramEnd PlayInWindow(const Options& options, SDL_Window* window,
                                 FramePresenter& presenter, StopSignals& stop_signals,
                                 std::unique_ptr<machine::Pc>& pc);

}  // namespace host

#pragma once

#include <SDL.h>

#include "host/options.h"
#include "host/window/frame_presenter.h"
#include "machine/pc.h"

namespace host {

// Plays the show on the machine in the window until it ends: the machine's
// frames drawn by the presenter, its sound card on the audio device, the
// window's keys pressed on its keyboard. Tells the frame statistics on
// stderr if the options ask for them.
machine::ProgramEnd PlayInWindow(const Options& options, machine::Pc& pc, SDL_Window* window,
                                 FramePresenter& presenter);

}  // namespace host

#pragma once

#include <SDL.h>

#include <memory>

#include "host/options.h"
#include "host/stop_signals.h"
#include "host/window/frame_presenter.h"
#include "machine/hardware/pc.h"

// The show in the window runs on these threads, each owning what it names:
//
// - The window's thread (the caller's; WindowedShow): SDL's events, the
//   window's keys and clicks, the pause, the notes, drawing and presenting
//   the frames, and the rounds of the show, one after another. Only it
//   touches SDL's video, the presenter and X11Window.
// - A round's thread (ShowRound, one per play of the show): the machine
//   itself, from power-on through the program to the prompt or the held
//   credits after it. It hands frames over in LatestFrame, and wakes the
//   window there when it is done.
// - The audio device's callback (AudioOutput): the sound card's samples
//   through SoundControls, and with them the machine's timer ticks.
// - The stop signals' thread (StopSignals): a SIGINT, SIGTERM or SIGHUP
//   closes the window as a close does.
//
// What they share is where the show stands, in ShowState under one lock:
// playing, at the prompt, holding the credits, ended; whether the window is
// closing or a quit was asked; the round's machine, which a close switches
// off from any thread. The machine's own locks guard its keyboard, clock and
// power switch; the pause lives on the window's thread, which applies it to
// the machine's clock and the sound.
//
// A lost X connection ends the process from whichever thread finds it; at
// the prompt, the round's thread sets what it prints and exits with.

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

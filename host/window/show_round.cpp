#include "host/window/show_round.h"

#include <cstdio>
#include <string>

#include "host/display/text_screen_dump.h"
#include "host/failure.h"
#include "host/shared/show_runner.h"
#include "host/window/prompt_wait.h"
#include "host/window/x11_window.h"

namespace host {
namespace {
// How long the show's last screen stays between two rounds of --loop.
constexpr machine::Nanos kCreditsHeld = 4 * machine::kNanosPerSecond;
}  // namespace

ShowRound::ShowRound(const Options& options, ShowState& state, machine::Pc& pc,
                     machine::PausableClock& clock, SDL_Window* window, FramePresenter& presenter,
                     const SoundControls& controls, bool paused)
    : state_(state), pc_(pc), clock_(clock), latest_(pc.clock()), pacing_(pc, window) {
  pc_.AddFrameSink(&latest_);
  pc_.ScheduleKeys(options.keys);
  pc_.SetSoundCard(&card_);
  audio_.emplace(pc_, card_, controls);
  if (options.pace_display) pacing_.FollowDisplay(presenter.SyncedToDisplay());
  state_.StartRound(pc_);
  if (paused) clock_.Pause();
  thread_ = std::thread([this] { Run(); });
}

ShowRound::~ShowRound() {
  if (thread_.joinable()) {
    pc_.PowerOff();
    thread_.join();
  }
  state_.RoundGone();
}

void ShowRound::Join() {
  thread_.join();
}

void ShowRound::Run() {
  const machine::ProgramEnd end = RunShow(pc_);
  const auto leaving = [this] { return state_.Leaving(); };
  switch (state_.ProgramEnded(end)) {
    case ShowState::Stage::kAtPrompt:
      // The program has ended: a lost window ends the run as a close now
      // would, with the last screen and the program's code.
      OnX11ConnectionLost([this, end] {
        const Result<> printed = PrintLastScreen(end, pc_.vga(), stdout);
        std::fflush(stdout);
        return printed ? end.code : Fail(printed.error());
      });
      WaitAtPrompt(pc_, leaving);
      OnX11ConnectionLost({});
      break;
    case ShowState::Stage::kHoldingCredits:
      HoldLastScreen(pc_, kCreditsHeld, leaving);
      break;
    default:
      break;
  }
  state_.RoundEnded();
  latest_.Wake();
}

}  // namespace host

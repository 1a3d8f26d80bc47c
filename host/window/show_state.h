#pragma once

#include <mutex>
#include <optional>

#include "host/options.h"
#include "machine/hardware/pc.h"

namespace host {

// Where the show in the window stands, shared by the window's thread, the
// round's thread and the stop signals' thread. Every change of it is one of
// these calls, each under the one lock.
class ShowState {
 public:
  enum class Stage {
    kPlaying,         // the program runs on the round's machine
    kAtPrompt,        // it has exited; its screen stays until a key or a click
    kHoldingCredits,  // it has exited; --loop holds its screen a while
    kEnded,           // the round's thread is done
  };

  explicit ShowState(const Options& options);

  // The window's thread: a round starts on `pc`, switched off at once if
  // the window is closing; and the round's machine is about to go, so there
  // is none to switch off until the next round.
  void StartRound(machine::Pc& pc);
  void RoundGone();
  // Any thread: the window is to close, and the round's machine switched off.
  void Close();
  // The window's thread. Ctrl+Break: no waiting at the prompt and no more
  // rounds. A click: away from the prompt, if the program is at it.
  void AskToQuit();
  void Click();

  // The round's thread, as the program ends: what it waits in (the prompt
  // or the held credits) before the round ends, or kPlaying for nothing.
  Stage ProgramEnded(const machine::ProgramEnd& end);
  // The round's thread, polling while it waits: whether to stop.
  bool Leaving() const;
  // The round's thread, last.
  void RoundEnded();

  Stage stage() const;
  // The window's thread, once the round's thread is done: how the run ends,
  // or nothing if the show starts again.
  std::optional<machine::ProgramEnd> RunEnd() const;

 private:
  const bool loop_, exit_at_end_;
  mutable std::mutex mutex_;
  Stage stage_ = Stage::kPlaying;
  machine::Pc* machine_ = nullptr;
  machine::ProgramEnd end_{0};
  bool closing_ = false;
  bool quit_asked_ = false;
  bool clicked_ = false;  // at the prompt, which only the one round without --loop reaches
};

}  // namespace host

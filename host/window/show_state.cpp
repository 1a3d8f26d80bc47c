/*
 * Keeps the round's stage and the requests to close, quit or leave the prompt behind one lock. The
 * round's thread reports the program's end, polls Leaving while it waits and then reports its own
 * end, after which RunEnd gives the result or asks for another round. Requests to close or quit
 * last from round to round.
 */
#include "host/window/show_state.h"

namespace host {

ShowState::ShowState(const Options& options)
    : loop_(options.loop), exit_at_end_(options.exit_at_end) {}

void ShowState::StartRound(machine::Pc& pc) {
  std::lock_guard lock(mutex_);
  machine_ = &pc;
  stage_ = Stage::kPlaying;
  // A Close between two rounds found no machine to switch off, so the new one is switched off
  // here.
  if (closing_) pc.PowerOff();
}

void ShowState::RoundGone() {
  std::lock_guard lock(mutex_);
  machine_ = nullptr;
}

void ShowState::Close() {
  std::lock_guard lock(mutex_);
  closing_ = true;
  if (machine_) machine_->PowerOff();
}

void ShowState::AskToQuit() {
  std::lock_guard lock(mutex_);
  quit_asked_ = true;
}

void ShowState::Click() {
  std::lock_guard lock(mutex_);
  if (stage_ == Stage::kAtPrompt) clicked_ = true;
}

ShowState::Stage ShowState::ProgramEnded(const machine::ProgramEnd& end) {
  std::lock_guard lock(mutex_);
  end_ = end;
  if (end.reason != machine::ProgramEnd::Reason::kExit) return stage_;
  if (!exit_at_end_ && !loop_ && !quit_asked_) {
    stage_ = Stage::kAtPrompt;
  } else if (loop_) {
    // Chosen even after a request to quit, as Leaving then says yes at the first poll.
    stage_ = Stage::kHoldingCredits;
  }
  return stage_;
}

bool ShowState::Leaving() const {
  std::lock_guard lock(mutex_);
  return stage_ == Stage::kAtPrompt ? clicked_ : quit_asked_;
}

void ShowState::RoundEnded() {
  std::lock_guard lock(mutex_);
  stage_ = Stage::kEnded;
}

ShowState::Stage ShowState::stage() const {
  std::lock_guard lock(mutex_);
  return stage_;
}

std::optional<machine::ProgramEnd> ShowState::RunEnd() const {
  std::lock_guard lock(mutex_);
  const bool exited = end_.reason == machine::ProgramEnd::Reason::kExit;
  if (loop_ && exited && !quit_asked_ && !closing_) return std::nullopt;
  machine::ProgramEnd end = end_;
  // Ctrl+Break quits a looping window with the code a break gives, also
  // while the credits are held or too late for the show to see.
  if (loop_ && quit_asked_) end.code = 255;
  return end;
}

}  // namespace host

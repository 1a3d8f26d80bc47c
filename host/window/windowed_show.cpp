#include "host/window/windowed_show.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "host/display/frame_renderer.h"
#include "host/display/shot_picture.h"
#include "host/window/latest_frame.h"
#include "host/window/screenshot.h"
#include "host/window/show_round.h"
#include "host/window/show_state.h"
#include "host/window/sound_controls.h"
#include "host/window/window_keys.h"
#include "host/window/x11_window.h"
#include "machine/hardware/pausable_clock.h"

namespace host {
namespace {

// How long a change of the volume, and where a screenshot went, stay on screen.
constexpr Uint64 kVolumeNoteMs = 1500;
constexpr Uint64 kShotNoteMs = 3000;
constexpr int kVolumeStep = 10;

// The longest the window leaves its events waiting while no frame comes,
// where they cannot wake it.
constexpr machine::Nanos kEventWait = 10 * machine::kNanosPerMs;
// Where they can: then nothing else needs the window.
constexpr machine::Nanos kIdleWait = 250 * machine::kNanosPerMs;
// And SDL is asked for them only when they come, and this often, for what
// it does on its own as it takes them (keeping the screen saver away).
constexpr Uint64 kEventPumpMs = 1000;

// A machine on the real clock, paused and resumed through `clock`.
std::unique_ptr<machine::Pc> NewMachine(machine::PausableClock*& clock) {
  auto pausable = std::make_unique<machine::PausableClock>(std::make_unique<machine::RealClock>());
  clock = pausable.get();
  return std::make_unique<machine::Pc>(machine::Pc::TimeBase::kReal, std::move(pausable));
}

// What the volume note says: a bar of ten cells and the number.
std::string VolumeText(const SoundControls& controls) {
  if (controls.muted()) return "SOUND MUTED";
  const int volume = controls.volume();
  std::string text = "VOLUME ";
  for (int cell = 1; cell <= 10; ++cell) {
    text += static_cast<char>(volume >= cell * 10 ? 0xDB : volume > (cell - 1) * 10 ? 0xDD : 0xB0);
  }
  const std::string number = std::to_string(volume);
  return text + std::string(4 - number.size(), ' ') + number;
}

// A path as the note shows it: the home folder as ~.
std::string ShortPath(const std::string& path) {
  const char* home = std::getenv("HOME");
  const std::size_t length = home ? std::strlen(home) : 0;
  if (length > 1 && path.compare(0, length, home) == 0 && path[length] == '/') {
    return std::string("~").append(path, length);
  }
  return path;
}

// The window's thread: its events, keys, notes and drawing, and the rounds
// of the show, one after another.
class WindowedShow {
 public:
  WindowedShow(const Options& options, SDL_Window* window, FramePresenter& presenter,
               std::unique_ptr<machine::Pc>& pc)
      : options_(options),
        window_(window),
        presenter_(presenter),
        pc_(pc),
        controls_(options.volume),
        x11_(window),
        state_(options) {
    // A window to start full screen was opened hidden, so that it is first
    // seen at its size.
    if (options.fullscreen) x11_.SetFullscreen(true);
    x11_.Show();
  }

  machine::ProgramEnd Play();
  // Any thread: the window is to close.
  void Close() { state_.Close(); }
  void TellFrameStats();

 private:
  void StartRound();
  // True when the window needs drawing again.
  bool Handle(const SDL_Event& e);
  bool HandleKey(const SDL_KeyboardEvent& e);
  void RoundEnded();
  void Draw(bool redraw);
  void SaveShot();
  void TogglePause();
  void ShowVolume();
  // A note for `ms`, over the one that stays while paused.
  void Flash(std::string text, Uint64 ms);
  void UpdateNote();

  const Options& options_;
  SDL_Window* const window_;
  FramePresenter& presenter_;
  std::unique_ptr<machine::Pc>& pc_;
  SoundControls controls_;
  X11Window x11_;
  ShowState state_;
  std::unique_ptr<ShowRound> round_;
  machine::ProgramEnd end_{0};
  FrameRenderer renderer_;
  const machine::Frame* frame_ = nullptr;    // the last frame drawn
  const IndexedPicture* picture_ = nullptr;  // and its picture
  bool paused_ = false;
  bool window_lost_ = false;  // destroyed from outside
  std::string flash_;
  Uint64 flash_until_ = 0;  // in SDL's ticks; 0 without a note for a moment
  Uint64 next_pump_ = 0;    // when SDL is next asked for events anyway
  std::int64_t drawn_ = 0;
  bool running_ = true;
};

void WindowedShow::StartRound() {
  frame_ = nullptr;
  // The last round, and then its machine, go before the next one's come.
  round_.reset();
  machine::PausableClock* clock = nullptr;
  pc_ = NewMachine(clock);
  round_ = std::make_unique<ShowRound>(options_, state_, *pc_, *clock, window_, presenter_,
                                       controls_, paused_);
}

machine::ProgramEnd WindowedShow::Play() {
  StartRound();
  // The show's frames wake the window in this process, and on X11 so do the
  // window system's events; elsewhere those are taken with each frame, or
  // after kEventWait without one.
  const int events = x11_.EventFile();
  while (running_) {
    machine::Nanos wait = events >= 0 ? kIdleWait : kEventWait;
    // Events Xlib read along with a reply have left the connection: they
    // would not end the wait.
    if (x11_.EventsRead()) wait = 0;
    if (flash_until_ != 0) {
      const Uint64 now = SDL_GetTicks64();
      const Uint64 left = flash_until_ > now ? flash_until_ - now : 0;
      wait = std::min(wait, static_cast<machine::Nanos>(left) * machine::kNanosPerMs);
    }
    const bool arrived = round_->latest().Wait(wait, events);
    bool redraw = false;
    if (flash_until_ != 0 && SDL_GetTicks64() >= flash_until_) {
      flash_until_ = 0;
      UpdateNote();
      redraw = true;
    }
    if (state_.stage() == ShowState::Stage::kEnded) {
      RoundEnded();
      continue;
    }
    if (events < 0 || arrived || x11_.EventsRead() || SDL_GetTicks64() >= next_pump_) {
      next_pump_ = SDL_GetTicks64() + kEventPumpMs;
      SDL_PumpEvents();
    }
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
      redraw |= Handle(e);
    }
    Draw(redraw);
  }
  return end_;
}

bool WindowedShow::Handle(const SDL_Event& e) {
  if (!window_lost_ && x11_.Lost(e)) {
    window_lost_ = true;
    Close();
  }
  if (e.type == SDL_QUIT) {
    Close();
  } else if (e.type == SDL_WINDOWEVENT) {
    if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
        e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      presenter_.Invalidate();
      return true;
    }
  } else if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
    // The renderer lost what its textures held.
    presenter_.Invalidate();
    return true;
  } else if (e.type == SDL_KEYDOWN) {
    return HandleKey(e.key);
  } else if (e.type == SDL_MOUSEBUTTONDOWN) {
    state_.Click();
    if (e.button.button == SDL_BUTTON_LEFT && e.button.clicks % 2 == 0) {
      x11_.SetFullscreen(!x11_.fullscreen());
    }
  }
  return false;
}

// The round's thread is done: the show again, or the end.
void WindowedShow::RoundEnded() {
  round_->Join();
  if (const std::optional<machine::ProgramEnd> end = state_.RunEnd()) {
    end_ = *end;
    running_ = false;
  } else {
    StartRound();
  }
}

bool WindowedShow::HandleKey(const SDL_KeyboardEvent& e) {
  // Host keys never reach the show.
  const SDL_Keysym& key = e.keysym;
  const bool alt = key.mod & KMOD_ALT, ctrl = key.mod & KMOD_CTRL;
  if ((key.sym == SDLK_RETURN && alt) || key.sym == SDLK_F11) {
    if (!e.repeat) x11_.SetFullscreen(!x11_.fullscreen());
  } else if (key.sym == SDLK_F12) {
    if (e.repeat) return false;
    SaveShot();
    return true;
  } else if ((key.sym == SDLK_PAUSE || key.sym == SDLK_SCROLLLOCK) && ctrl) {
    state_.AskToQuit();
    // A break is for a show that runs.
    if (paused_) TogglePause();
    round_->pc().PressCtrlBreak();
    return true;
  } else if (key.sym == SDLK_PAUSE || (key.sym == SDLK_p && alt)) {
    if (e.repeat) return false;
    TogglePause();
    return true;
  } else if (key.sym == SDLK_m && alt) {
    if (e.repeat) return false;
    controls_.SetMuted(!controls_.muted());
    ShowVolume();
    return true;
  } else if ((key.sym == SDLK_UP || key.sym == SDLK_DOWN) && alt) {
    controls_.SetVolume(controls_.volume() + (key.sym == SDLK_UP ? kVolumeStep : -kVolumeStep));
    controls_.SetMuted(false);
    ShowVolume();
    return true;
  } else if (paused_) {
    // A show standing still takes no keys.
  } else if (auto word = BiosKeyWord(key)) {
    round_->pc().PressKey(*word);
  }
  return false;
}

void WindowedShow::TogglePause() {
  paused_ = !paused_;
  // The sound stops before the machine and starts after it, so no tick of
  // the timer comes while the machine stands still.
  if (paused_) {
    controls_.SetPaused(true);
    round_->clock().Pause();
  } else {
    round_->clock().Resume();
    controls_.SetPaused(false);
  }
  UpdateNote();
}

void WindowedShow::ShowVolume() {
  Flash(VolumeText(controls_), kVolumeNoteMs);
}

void WindowedShow::Flash(std::string text, Uint64 ms) {
  flash_ = std::move(text);
  flash_until_ = SDL_GetTicks64() + ms;
  UpdateNote();
}

void WindowedShow::UpdateNote() {
  presenter_.note().Set(flash_until_ ? flash_ : paused_ ? std::string("PAUSED") : std::string());
}

void WindowedShow::SaveShot() {
  if (!frame_) return;
  RgbImage shot;
  RenderShot(*frame_, {options_.shot_width, options_.shot_height}, shot);
  const Result<std::string> saved = SaveScreenshot(shot);
  if (saved) {
    std::fprintf(stderr, "bbsintro: %s\n", saved->c_str());
    Flash("SAVED " + ShortPath(*saved), kShotNoteMs);
  } else {
    std::fprintf(stderr, "bbsintro: cannot save a screenshot: %s\n", saved.error().c_str());
    Flash("NOT SAVED: " + saved.error(), kShotNoteMs);
  }
}

void WindowedShow::Draw(bool redraw) {
  if (const machine::Frame* frame = round_->latest().Take()) {
    ++drawn_;
    frame_ = frame;
    picture_ = &renderer_.Render(*frame);
    redraw = true;
  }
  if (redraw && running_ && picture_) round_->pacing().Present(presenter_, *picture_);
}

void WindowedShow::TellFrameStats() {
  const LatestFrame::Counts counts = round_->latest().counts();
  std::fprintf(stderr,
               "bbsintro: %lld frames in %.1f s; the show skipped %lld and took %lld more "
               "than %lld ms late (at most %.2f ms); the window drew %lld, %lld replaced "
               "before it could\n",
               static_cast<long long>(counts.frames),
               static_cast<double>(round_->pc().clock().Now()) / machine::kNanosPerSecond,
               static_cast<long long>(counts.skipped), static_cast<long long>(counts.late),
               static_cast<long long>(LatestFrame::kLate / machine::kNanosPerMs),
               static_cast<double>(counts.latest) / machine::kNanosPerMs,
               static_cast<long long>(drawn_), static_cast<long long>(counts.replaced));
}

}  // namespace

machine::ProgramEnd PlayInWindow(const Options& options, SDL_Window* window,
                                 FramePresenter& presenter, StopSignals& stop_signals,
                                 std::unique_ptr<machine::Pc>& pc) {
  WindowedShow show(options, window, presenter, pc);
  stop_signals.OnStop([&show] { show.Close(); });
  const machine::ProgramEnd end = show.Play();
  stop_signals.OnStop({});
  if (options.frame_stats) show.TellFrameStats();
  return end;
}

}  // namespace host

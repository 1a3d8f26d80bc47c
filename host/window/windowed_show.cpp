#include "host/window/windowed_show.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "host/display/frame_renderer.h"
#include "host/display/shot_picture.h"
#include "host/display/text_screen_dump.h"
#include "host/failure.h"
#include "host/show_runner.h"
#include "host/window/audio_output.h"
#include "host/window/latest_frame.h"
#include "host/window/prompt_wait.h"
#include "host/window/screenshot.h"
#include "host/window/scripted_keys.h"
#include "host/window/sound_controls.h"
#include "host/window/window_keys.h"
#include "host/window/x11_window.h"
#include "machine/hardware/opl_sound_card.h"
#include "machine/hardware/pausable_clock.h"

namespace host {
namespace {

// How long a change of the volume, and where a screenshot went, stay on screen.
constexpr Uint64 kVolumeNoteMs = 1500;
constexpr Uint64 kShotNoteMs = 3000;
// How long the show's last screen stays between two rounds of --loop.
constexpr machine::Nanos kCreditsHeld = 4 * machine::kNanosPerSecond;
constexpr int kVolumeStep = 10;

// The longest the window leaves its events waiting while no frame comes,
// where they cannot wake it.
constexpr machine::Nanos kEventWait = 10 * machine::kNanosPerMs;
// Where they can: then nothing else needs the window.
constexpr machine::Nanos kIdleWait = 250 * machine::kNanosPerMs;
// And SDL is asked for them only when they come, and this often, for what
// it does on its own as it takes them (keeping the screen saver away).
constexpr Uint64 kEventPumpMs = 1000;

// How often the window's display refreshes; 60 Hz where it does not say.
machine::Nanos RefreshPeriod(SDL_Window* window) {
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(window, &mode) != 0 || mode.refresh_rate <= 0) {
    SDL_GetDesktopDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window)), &mode);
  }
  const int hz = mode.refresh_rate > 0 ? mode.refresh_rate : 60;
  return machine::kNanosPerSecond / hz;
}

// Paced by the display (--pace display): the retraces at its rate from the
// start, and with vsync each refresh that shows a frame sets when the next
// ones come.
class DisplayPacing {
 public:
  DisplayPacing(machine::Pc& pc, SDL_Window* window)
      : pc_(pc), refresh_period_(RefreshPeriod(window)) {}

  void FollowDisplay(bool synced_to_display) {
    pc_.retraces().FollowDisplay(pc_.clock().Now(), refresh_period_);
    follow_refreshes_ = synced_to_display;
  }

  void Present(FramePresenter& presenter, const IndexedPicture& picture) {
    const machine::Nanos before = pc_.clock().Now();
    presenter.Present(picture);
    // Only a present that waited for the display tells when it refreshed;
    // without that the retraces keep to the display's rate on their own.
    const machine::Nanos after = pc_.clock().Now();
    if (follow_refreshes_ && after - before > refresh_period_ / 4) {
      pc_.retraces().FollowDisplay(after, refresh_period_);
    }
  }

 private:
  machine::Pc& pc_;
  const machine::Nanos refresh_period_;
  bool follow_refreshes_ = false;
};

// A machine on the real clock, paused and resumed through `clock`.
std::unique_ptr<machine::Pc> NewMachine(machine::PausableClock*& clock) {
  auto pausable = std::make_unique<machine::PausableClock>(std::make_unique<machine::RealClock>());
  clock = pausable.get();
  return std::make_unique<machine::Pc>(machine::Pc::TimeBase::kReal, std::move(pausable));
}

// One play of the show: a fresh machine wired to the window.
struct Round {
  Round(const Options& options, machine::Pc& machine, machine::PausableClock& machine_clock,
        SDL_Window* window, FramePresenter& presenter, const SoundControls& controls)
      : pc(machine),
        clock(machine_clock),
        latest(pc.clock()),
        keys(pc, options.keys),
        pacing(pc, window) {
    pc.AddFrameSink(&latest);
    pc.AddFrameSink(&keys);
    pc.SetSoundCard(&card);
    audio.emplace(pc, card, controls);
    if (options.pace_display) pacing.FollowDisplay(presenter.SyncedToDisplay());
  }

  machine::Pc& pc;
  machine::PausableClock& clock;
  LatestFrame latest;
  // A script's keys, on each round's own clock as in a headless run.
  ScriptedKeys keys;
  machine::OplSoundCard card;
  std::optional<AudioOutput> audio;
  DisplayPacing pacing;
};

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

// The machine wired to the window, the show on a thread of its own and the
// window's events on this one.
class WindowedShow {
 public:
  WindowedShow(const Options& options, SDL_Window* window, FramePresenter& presenter,
               std::unique_ptr<machine::Pc>& pc)
      : options_(options),
        window_(window),
        presenter_(presenter),
        pc_(pc),
        controls_(options.volume),
        x11_(window) {
    // A window to start full screen was opened hidden, so that it is first
    // seen at its size.
    if (options.fullscreen) x11_.SetFullscreen(true);
    x11_.Show();
  }
  ~WindowedShow();

  machine::ProgramEnd Play();
  // Any thread: the window is to close.
  void Close();
  void TellFrameStats();

 private:
  void StartRound();
  // True when the window needs drawing again.
  bool Handle(const SDL_Event& e);
  bool HandleKey(const SDL_KeyboardEvent& e);
  void ShowEnded();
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
  // The round's machine may be switched off from any thread.
  std::mutex round_mutex_;
  std::unique_ptr<Round> round_;
  bool closing_ = false;
  std::thread show_;
  std::atomic<bool> show_ended_{false};  // the round's thread is done
  machine::ProgramEnd end_{0};           // and how the round ended
  // The one who watches asked to quit (Ctrl+Break): no waiting at the
  // prompt and no more rounds.
  std::atomic<bool> quit_asked_{false};
  std::atomic<bool> at_prompt_{false}, leave_prompt_{false};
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

WindowedShow::~WindowedShow() {
  if (show_.joinable()) {
    Close();
    show_.join();
  }
}

void WindowedShow::StartRound() {
  {
    std::lock_guard lock(round_mutex_);
    frame_ = nullptr;
    round_.reset();
    machine::PausableClock* clock = nullptr;
    pc_ = NewMachine(clock);
    round_ = std::make_unique<Round>(options_, *pc_, *clock, window_, presenter_, controls_);
    if (closing_) pc_->PowerOff();
    if (paused_) clock->Pause();
  }
  show_ended_ = false;
  show_ = std::thread([this, &pc = *pc_, &latest = round_->latest] {
    machine::ProgramEnd end = RunShow(pc);
    const bool stay = !options_.exit_at_end && !options_.loop && !quit_asked_;
    if (end.reason == machine::ProgramEnd::Reason::kExit && stay) {
      leave_prompt_ = false;
      at_prompt_ = true;
      // The program has ended: a lost window ends the run as a close now
      // would, with the last screen and the program's code.
      OnX11ConnectionLost([&pc, end] {
        const Result<> printed = PrintLastScreen(end, pc.vga(), stdout);
        std::fflush(stdout);
        return printed ? end.code : Fail(printed.error());
      });
      WaitAtPrompt(pc, leave_prompt_);
      OnX11ConnectionLost({});
      at_prompt_ = false;
    } else if (end.reason == machine::ProgramEnd::Reason::kExit && options_.loop) {
      // The credits stay a while before the show starts again.
      HoldLastScreen(pc, kCreditsHeld, quit_asked_);
      // Ctrl+Break meanwhile quits as it would have during the show.
      if (quit_asked_) end.code = 255;
    }
    end_ = end;
    show_ended_ = true;
    latest.Wake();
  });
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
    const bool arrived = round_->latest.Wait(wait, events);
    bool redraw = false;
    if (flash_until_ != 0 && SDL_GetTicks64() >= flash_until_) {
      flash_until_ = 0;
      UpdateNote();
      redraw = true;
    }
    if (show_ended_) {
      ShowEnded();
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

void WindowedShow::Close() {
  std::lock_guard lock(round_mutex_);
  closing_ = true;
  if (pc_) pc_->PowerOff();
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
    if (at_prompt_) leave_prompt_ = true;
    if (e.button.button == SDL_BUTTON_LEFT && e.button.clicks % 2 == 0) {
      x11_.SetFullscreen(!x11_.fullscreen());
    }
  }
  return false;
}

// The round's thread is done: the show again, or the end.
void WindowedShow::ShowEnded() {
  show_.join();
  bool again = options_.loop && !quit_asked_ && end_.reason == machine::ProgramEnd::Reason::kExit;
  {
    std::lock_guard lock(round_mutex_);
    again = again && !closing_;
  }
  if (again) {
    StartRound();
  } else {
    // A break too late for the show to see still ends a looping window as
    // a break does.
    if (options_.loop && quit_asked_) end_.code = 255;
    running_ = false;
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
    quit_asked_ = true;
    // A break is for a show that runs.
    if (paused_) TogglePause();
    round_->pc.PressCtrlBreak();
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
    round_->pc.PressKey(*word);
  }
  return false;
}

void WindowedShow::TogglePause() {
  paused_ = !paused_;
  // The sound stops before the machine and starts after it, so no tick of
  // the timer comes while the machine stands still.
  if (paused_) {
    controls_.SetPaused(true);
    round_->clock.Pause();
  } else {
    round_->clock.Resume();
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
  if (const machine::Frame* frame = round_->latest.Take()) {
    ++drawn_;
    frame_ = frame;
    picture_ = &renderer_.Render(*frame);
    redraw = true;
  }
  if (redraw && running_ && picture_) round_->pacing.Present(presenter_, *picture_);
}

void WindowedShow::TellFrameStats() {
  const LatestFrame::Counts counts = round_->latest.counts();
  std::fprintf(stderr,
               "bbsintro: %lld frames in %.1f s; the show skipped %lld and took %lld more "
               "than %lld ms late (at most %.2f ms); the window drew %lld, %lld replaced "
               "before it could\n",
               static_cast<long long>(counts.frames),
               static_cast<double>(round_->pc.clock().Now()) / machine::kNanosPerSecond,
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

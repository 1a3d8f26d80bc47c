#include "host/window/windowed_show.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <thread>

#include "host/display/frame_renderer.h"
#include "host/show_runner.h"
#include "host/window/audio_output.h"
#include "host/window/latest_frame.h"
#include "host/window/screenshot.h"
#include "host/window/window_keys.h"
#include "machine/opl_sound_card.h"

namespace host {
namespace {

void Wake(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  SDL_PushEvent(&e);
}

// How often the window's display refreshes; 60 Hz where it does not say.
machine::Nanos RefreshPeriod(SDL_Window* window) {
  SDL_DisplayMode mode{};
  if (SDL_GetWindowDisplayMode(window, &mode) != 0 || mode.refresh_rate <= 0) {
    SDL_GetDesktopDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window)), &mode);
  }
  const int hz = mode.refresh_rate > 0 ? mode.refresh_rate : 60;
  return machine::kNanosPerSecond / hz;
}

void ToggleFullscreen(SDL_Window* window) {
  const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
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

  void Present(FramePresenter& presenter, const RgbImage& image) {
    const machine::Nanos before = pc_.clock().Now();
    presenter.Present(image);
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

// The machine wired to the window, the show on a thread of its own and the
// window's events on this one.
class WindowedShow {
 public:
  WindowedShow(const Options& options, machine::Pc& pc, SDL_Window* window,
               FramePresenter& presenter);
  machine::ProgramEnd Play();
  void TellFrameStats();

 private:
  // True when the window needs drawing again.
  bool Handle(const SDL_Event& e);
  void HandleKey(const SDL_KeyboardEvent& e);
  void Draw(bool redraw);

  machine::Pc& pc_;
  SDL_Window* const window_;
  FramePresenter& presenter_;
  const Uint32 frame_event_ = SDL_RegisterEvents(2);
  const Uint32 ended_event_ = frame_event_ + 1;
  LatestFrame latest_;
  machine::OplSoundCard card_;
  std::optional<AudioOutput> audio_;
  DisplayPacing pacing_;
  FrameRenderer renderer_;
  const RgbImage* image_ = nullptr;  // the last picture drawn
  std::int64_t drawn_ = 0;
  bool running_ = true;
};

WindowedShow::WindowedShow(const Options& options, machine::Pc& pc, SDL_Window* window,
                           FramePresenter& presenter)
    : pc_(pc),
      window_(window),
      presenter_(presenter),
      latest_(pc.clock(), [this] { Wake(frame_event_); }),
      pacing_(pc, window) {
  pc.AddFrameSink(&latest_);
  pc.SetSoundCard(&card_);
  audio_.emplace(pc, card_);
  if (options.pace_display) pacing_.FollowDisplay(presenter.SyncedToDisplay());
}

machine::ProgramEnd WindowedShow::Play() {
  machine::ProgramEnd end{0};
  std::thread show([&] {
    end = RunShow(pc_);
    Wake(ended_event_);
  });
  while (running_) {
    SDL_Event e;
    if (!SDL_WaitEvent(&e)) continue;
    bool redraw = false;
    do {
      redraw |= Handle(e);
    } while (SDL_PollEvent(&e));
    Draw(redraw);
  }
  show.join();
  audio_.reset();
  return end;
}

bool WindowedShow::Handle(const SDL_Event& e) {
  if (e.type == SDL_QUIT) {
    pc_.PowerOff();
  } else if (e.type == ended_event_) {
    running_ = false;
  } else if (e.type == SDL_WINDOWEVENT) {
    if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
        e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      presenter_.Invalidate();
      return true;
    }
  } else if (e.type == SDL_KEYDOWN) {
    HandleKey(e.key);
  }
  return false;
}

void WindowedShow::HandleKey(const SDL_KeyboardEvent& e) {
  // Host keys never reach the show.
  const SDL_Keysym& key = e.keysym;
  if (key.sym == SDLK_RETURN && (key.mod & KMOD_ALT)) {
    if (!e.repeat) ToggleFullscreen(window_);
  } else if (key.sym == SDLK_F12) {
    if (!e.repeat && image_)
      std::fprintf(stderr, "bbsintro: %s\n", SaveScreenshot(*image_).c_str());
  } else if ((key.sym == SDLK_PAUSE || key.sym == SDLK_SCROLLLOCK) && (key.mod & KMOD_CTRL)) {
    pc_.PressCtrlBreak();
  } else if (auto word = BiosKeyWord(key)) {
    pc_.PressKey(*word);
  }
}

void WindowedShow::Draw(bool redraw) {
  if (const machine::Frame* frame = latest_.Take()) {
    ++drawn_;
    image_ = &renderer_.Render(*frame);
    redraw = true;
  }
  if (redraw && running_ && image_) pacing_.Present(presenter_, *image_);
}

void WindowedShow::TellFrameStats() {
  const LatestFrame::Counts counts = latest_.counts();
  std::fprintf(stderr,
               "bbsintro: %lld frames in %.1f s; the show skipped %lld and took %lld more "
               "than %lld ms late (at most %.2f ms); the window drew %lld, %lld replaced "
               "before it could\n",
               static_cast<long long>(counts.frames),
               static_cast<double>(pc_.clock().Now()) / machine::kNanosPerSecond,
               static_cast<long long>(counts.skipped), static_cast<long long>(counts.late),
               static_cast<long long>(LatestFrame::kLate / machine::kNanosPerMs),
               static_cast<double>(counts.latest) / machine::kNanosPerMs,
               static_cast<long long>(drawn_), static_cast<long long>(counts.replaced));
}

}  // namespace

machine::ProgramEnd PlayInWindow(const Options& options, machine::Pc& pc, SDL_Window* window,
                                 FramePresenter& presenter) {
  WindowedShow show(options, pc, window, presenter);
  const machine::ProgramEnd end = show.Play();
  if (options.frame_stats) show.TellFrameStats();
  return end;
}

}  // namespace host

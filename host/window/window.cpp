#include "host/window/window.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>

#include "host/display/frame_renderer.h"
#include "host/display/text_screen_dump.h"
#include "host/show_runner.h"
#include "host/stop_signals.h"
#include "host/window/audio_output.h"
#include "host/window/frame_presenter.h"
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

int DefaultScale() {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 3;
  int scale = 1;
  while (320 * (scale + 1) <= mode.w * 9 / 10 && 240 * (scale + 1) <= mode.h * 9 / 10) ++scale;
  return scale;
}

// Looking for a display, SDL tries each kind in turn, and the libraries of
// those that are not there complain on stderr; the one line that matters is ours.
bool InitVideoQuietly() {
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
  const bool ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  if (saved >= 0) {
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
  if (null >= 0) close(null);
  return ok;
}

// Without a display SDL falls back on drivers that show nothing; only one
// asked for by name (SDL_VIDEODRIVER) is taken as meant.
bool ShowsNothing() {
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  return (driver == "offscreen" || driver == "dummy") && !SDL_GetHint(SDL_HINT_VIDEODRIVER);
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

}  // namespace

int RunWindow(const Options& options) {
  StopSignals stop_signals;

  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (!InitVideoQuietly()) {
    std::fprintf(stderr, "bbsintro: no display to open a window on (%s); try --headless\n",
                 SDL_GetError());
    return 1;
  }
  if (ShowsNothing()) {
    std::fprintf(stderr, "bbsintro: no display to open a window on; try --headless\n");
    SDL_Quit();
    return 1;
  }
  const int scale = options.scale ? options.scale : DefaultScale();
  SDL_Window* window = SDL_CreateWindow(
      "bbsintro", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 320 * scale, 240 * scale,
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
          (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  std::string error;
  std::unique_ptr<FramePresenter> presenter;
  if (window) presenter = CreateFramePresenter(window, error);
  if (!presenter) {
    std::fprintf(stderr, "bbsintro: cannot open a window (%s); try --headless\n",
                 window ? error.c_str() : SDL_GetError());
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return 1;
  }

  // The machine starts once the window is there to show it.
  machine::Pc pc(machine::Pc::TimeBase::kReal);
  stop_signals.OnStop([&pc] { pc.PowerOff(); });
  const Uint32 frame_event = SDL_RegisterEvents(2);
  const Uint32 ended_event = frame_event + 1;
  LatestFrame latest(pc.clock(), [frame_event] { Wake(frame_event); });
  pc.AddFrameSink(&latest);
  machine::OplSoundCard card;
  pc.SetSoundCard(&card);
  std::optional<AudioOutput> audio;
  audio.emplace(pc, card);

  // Paced by the display: the retraces at its rate from the start, and with
  // vsync each refresh that shows a frame sets when the next ones come.
  const machine::Nanos refresh_period = RefreshPeriod(window);
  if (options.pace_display) pc.retraces().FollowDisplay(pc.clock().Now(), refresh_period);
  const bool follow_refreshes = options.pace_display && presenter->SyncedToDisplay();

  machine::ProgramEnd end{0};
  std::thread show([&] {
    end = RunShow(pc);
    Wake(ended_event);
  });

  FrameRenderer renderer;
  const RgbImage* image = nullptr;
  std::int64_t drawn = 0;
  bool running = true;
  while (running) {
    bool redraw = false;
    SDL_Event e;
    if (!SDL_WaitEvent(&e)) continue;
    do {
      if (e.type == SDL_QUIT) {
        pc.PowerOff();
      } else if (e.type == ended_event) {
        running = false;
      } else if (e.type == SDL_WINDOWEVENT) {
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
            e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          presenter->Invalidate();
          redraw = true;
        }
      } else if (e.type == SDL_KEYDOWN) {
        // Host keys never reach the show.
        const SDL_Keysym& key = e.key.keysym;
        if (key.sym == SDLK_RETURN && (key.mod & KMOD_ALT)) {
          if (!e.key.repeat) ToggleFullscreen(window);
        } else if (key.sym == SDLK_F12) {
          if (!e.key.repeat && image) {
            std::fprintf(stderr, "bbsintro: %s\n", SaveScreenshot(*image).c_str());
          }
        } else if ((key.sym == SDLK_PAUSE || key.sym == SDLK_SCROLLLOCK) && (key.mod & KMOD_CTRL)) {
          pc.PressCtrlBreak();
        } else if (auto word = BiosKeyWord(key)) {
          pc.PressKey(*word);
        }
      }
    } while (SDL_PollEvent(&e));

    if (const machine::Frame* frame = latest.Take()) {
      ++drawn;
      image = &renderer.Render(*frame);
      redraw = true;
    }
    if (redraw && running && image) {
      const machine::Nanos before = pc.clock().Now();
      presenter->Present(*image);
      // Only a present that waited for the display tells when it refreshed;
      // without that the retraces keep to the display's rate on their own.
      const machine::Nanos after = pc.clock().Now();
      if (follow_refreshes && after - before > refresh_period / 4) {
        pc.retraces().FollowDisplay(after, refresh_period);
      }
    }
  }
  show.join();
  stop_signals.OnStop({});
  audio.reset();

  if (options.frame_stats) {
    const LatestFrame::Counts counts = latest.counts();
    std::fprintf(stderr,
                 "bbsintro: %lld frames in %.1f s; the show skipped %lld and took %lld more "
                 "than %lld ms late (at most %.2f ms); the window drew %lld, %lld replaced "
                 "before it could\n",
                 static_cast<long long>(counts.frames),
                 static_cast<double>(pc.clock().Now()) / machine::kNanosPerSecond,
                 static_cast<long long>(counts.skipped), static_cast<long long>(counts.late),
                 static_cast<long long>(LatestFrame::kLate / machine::kNanosPerMs),
                 static_cast<double>(counts.latest) / machine::kNanosPerMs,
                 static_cast<long long>(drawn), static_cast<long long>(counts.replaced));
  }
  presenter.reset();
  SDL_DestroyWindow(window);
  SDL_Quit();
  // A machine switched off leaves nothing on the terminal.
  if (end.reason == machine::ProgramEnd::Reason::kExit && pc.vga().Mode() != 0x13) {
    std::fputs(DumpTextScreen(pc.vga(), isatty(STDOUT_FILENO)).c_str(), stdout);
  }
  return end.code;
}

}  // namespace host

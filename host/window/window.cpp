#include "host/window/window.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "host/display/text_screen_dump.h"
#include "host/failure.h"
#include "host/stop_signals.h"
#include "host/window/app_icon.h"
#include "host/window/frame_presenter.h"
#include "host/window/sdl_handles.h"
#include "host/window/windowed_show.h"
#include "host/window/x11_window.h"

namespace host {
namespace {

// The name of the desktop entry: org.example.bbsintro.desktop.
constexpr char kDesktopId[] = "org.example.bbsintro";
constexpr int kIconSize = 48;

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

// SDL's video, on a display that shows it; fails if there is none.
Result<> StartVideo() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A click that gives the window the keyboard counts: otherwise SDL drops
  // it when it comes within 10 ms of the focus, as it does when the event
  // loop is late, and a double-click on a window just focused toggles nothing.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // The desktop finds the menu entry, and its icon, by the window's class;
  // SDL reads it from the environment, where the user may have set another.
  setenv("SDL_VIDEO_X11_WMCLASS", kDesktopId, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", kDesktopId, 0);
  CatchLostX11Window();
  if (!InitVideoQuietly()) {
    return Failure{std::string("no display to open a window on (") + SDL_GetError() +
                   "); try --headless"};
  }
  if (ShowsNothing()) return Failure{"no display to open a window on; try --headless"};
  return {};
}

// The largest scale whose window fits in `share` of the screen's free area.
int ScaleFitting(const SDL_Rect& screen, int share_percent) {
  int scale = 1;
  while (320 * (scale + 1) <= screen.w * share_percent / 100 &&
         240 * (scale + 1) <= screen.h * share_percent / 100) {
    ++scale;
  }
  return scale;
}

// The scale asked for, if the window fits on the screen; else the largest
// that does, said in one line. Without a scale, one that leaves some room.
int WindowScale(const Options& options) {
  SDL_Rect screen;
  if (SDL_GetDisplayUsableBounds(0, &screen) != 0) return options.scale ? options.scale : 3;
  if (!options.scale) return ScaleFitting(screen, 90);
  const int fitting = ScaleFitting(screen, 100);
  if (options.scale <= fitting) return options.scale;
  std::fprintf(stderr, "bbsintro: --scale %d is too large for the %d x %d screen; using %d\n",
               options.scale, screen.w, screen.h, fitting);
  return fitting;
}

// The icon the desktop's entry has, for the window's title bar and the task list.
void SetIcon(SDL_Window* window) {
  RgbImage icon = AppIcon(kIconSize);
  SdlSurface surface(SDL_CreateRGBSurfaceWithFormatFrom(icon.pixels.data(), icon.width, icon.height,
                                                        24, icon.width * 3, SDL_PIXELFORMAT_RGB24));
  if (surface) SDL_SetWindowIcon(window, surface.get());
}

SdlWindow OpenWindow(const Options& options) {
  const int scale = WindowScale(options);
  return SdlWindow(SDL_CreateWindow("bbsintro", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    320 * scale, 240 * scale,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                        (options.fullscreen ? SDL_WINDOW_HIDDEN : 0)));
}

// Opens the window, plays the show in it on a machine started once the
// window is there to show it, and closes the window; fails if no window
// could be opened.
Result<machine::ProgramEnd> PlayWhileTheWindowIsOpen(const Options& options,
                                                     StopSignals& stop_signals,
                                                     std::unique_ptr<machine::Pc>& pc) {
  // Asked before SDL starts here, so that the child asking owns nothing of it.
  const bool gpu = HardwareRendererAvailable();
  SdlSession sdl;
  if (const Result<> video = StartVideo(); !video) return video.failure();
  const auto cannot_open = [](const std::string& why) {
    return Failure{"cannot open a window (" + why + "); try --headless"};
  };
  SdlWindow window = OpenWindow(options);
  if (!window) return cannot_open(SDL_GetError());
  SetIcon(window.get());
  Result<std::unique_ptr<FramePresenter>> presenter = CreateFramePresenter(window.get(), gpu);
  if (!presenter) return cannot_open(presenter.error());
  return PlayInWindow(options, window.get(), **presenter, stop_signals, pc);
}

}  // namespace

int RunWindow(const Options& options) {
  StopSignals stop_signals;
  // Outlives the window: what the machine's screen was left with is printed
  // once the window is closed.
  std::unique_ptr<machine::Pc> pc;
  const Result<machine::ProgramEnd> end = PlayWhileTheWindowIsOpen(options, stop_signals, pc);
  if (!end) return Fail(end.error());
  const Result<> printed = PrintLastScreen(*end, pc->vga(), stdout);
  return printed ? end->code : Fail(printed.error());
}

}  // namespace host

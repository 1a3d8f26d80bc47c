#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

#include <functional>

namespace host {

// Before SDL opens its display: where it shows the window on X11, a window
// destroyed by another client (xkill, a tool) and a connection the X server
// drops end the run as a closed window does, not with Xlib's exit code 1.
void CatchLostX11Window();

// How a run ends that loses its X connection, from then on: the action
// returns the exit code (255 without one, as for a closed window). Any
// thread; an empty action puts the default back.
void OnX11ConnectionLost(std::function<int()> end);

// What the window needs of X11 beyond SDL; does nothing on other video
// drivers.
class X11Window {
 public:
  explicit X11Window(SDL_Window* window);

  // The window is gone: destroyed from outside (this event says so, or a
  // request on it failed).
  bool Lost(const SDL_Event& e) const;
  // Full screen and back. Without a window manager nobody acts on SDL's
  // request, and the window would keep its size while SDL lays the picture
  // out for the screen's; there the window is put over the screen here, and
  // back where it was.
  void SetFullscreen(bool on);
  // The connection to the X server, readable when events come; -1 off X11.
  int EventFile() const;
  // Whether events were read from the connection that SDL has not taken.
  bool EventsRead() const;

 private:
  bool ManagerDoesFullscreen() const;

  SDL_Window* const window_;
  Display* display_ = nullptr;
  Window xid_ = 0;
  SDL_Rect windowed_{};  // where the window was before we made it full screen
};

}  // namespace host

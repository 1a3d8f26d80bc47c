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

// What the window needs of X11 beyond SDL; on other video drivers, SDL's own
// full screen.
class X11Window {
 public:
  explicit X11Window(SDL_Window* window);

  // The window is gone: destroyed from outside (this event says so, or a
  // request on it failed).
  bool Lost(const SDL_Event& e) const;
  // Full screen and back; the window may still be hidden. Where the window
  // manager knows the desktop's full-screen state, it is asked to; elsewhere
  // (no window manager, or one without that state) SDL is never told, and
  // the window is taken from the manager, put over the whole screen, and
  // given back where and as large as it was. Either way the size SDL lays
  // the picture out for is the one the X server reports.
  void SetFullscreen(bool on);
  bool fullscreen() const;
  // Shows the window made hidden, full screen or not.
  void Show();
  // The connection to the X server, readable when events come; -1 off X11.
  int EventFile() const;
  // Whether events were read from the connection that SDL has not taken.
  bool EventsRead() const;

 private:
  bool ManagerDoesFullscreen() const;
  void CoverScreen();
  void GiveBack();
  void Focus();
  // 0 if `window` is gone.
  Window Parent(Window window) const;
  bool TopLevelAttributes(XWindowAttributes& attributes) const;
  // The window's top level on the root window: its manager's frame, or itself.
  Window TopLevel() const;
  // Waits, briefly, until the window manager has let go of the unmapped window.
  void AwaitRoot() const;

  SDL_Window* const window_;
  Display* display_ = nullptr;
  Window xid_ = 0;
  bool covering_ = false;  // full screen our own way
  SDL_Rect windowed_{};    // where the top level was, and the window's size
};

}  // namespace host

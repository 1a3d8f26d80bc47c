#include "host/window/x11_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <mutex>

namespace host {
namespace {

// The window the error handler watches, and whether it is gone.
std::atomic<Window> watched{0};
std::atomic<bool> lost{false};
XErrorHandler previous_handler = nullptr;

// A failed request on our window means another client destroyed it; once it
// is gone, every request SDL still makes on it fails too and is ignored.
int OnError(Display* display, XErrorEvent* error) {
  if (lost || (watched != 0 && error->resourceid == watched)) {
    lost = true;
    return 0;
  }
  return previous_handler ? previous_handler(display, error) : 0;
}

std::mutex end_mutex;
std::function<int()> end_action;

// The connection is gone (the client was killed, the server ended); Xlib
// cannot go on, so neither can the run, which ends as a closed window would.
int OnIoError(Display*) {
  std::lock_guard lock(end_mutex);
  _exit(end_action ? end_action() : 255);
}

}  // namespace

void CatchLostX11Window() {
  // Set before SDL opens the display, so that SDL's own handler passes
  // errors on to this one, and puts it back when it closes the display.
  previous_handler = XSetErrorHandler(OnError);
  XSetIOErrorHandler(OnIoError);
}

void OnX11ConnectionLost(std::function<int()> end) {
  std::lock_guard lock(end_mutex);
  end_action = std::move(end);
}

X11Window::X11Window(SDL_Window* window) : window_(window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  display_ = info.info.x11.display;
  xid_ = info.info.x11.window;
  watched = xid_;
  lost = false;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool X11Window::Lost(const SDL_Event& e) const {
  if (!display_) return false;
  if (e.type == SDL_SYSWMEVENT && e.syswm.msg->subsystem == SDL_SYSWM_X11) {
    const XEvent& x = e.syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && x.xdestroywindow.window == xid_) lost = true;
  }
  return lost;
}

int X11Window::EventFile() const {
  return display_ ? ConnectionNumber(display_) : -1;
}

bool X11Window::EventsRead() const {
  return display_ && XEventsQueued(display_, QueuedAlready) > 0;
}

bool X11Window::ManagerDoesFullscreen() const {
  // A window manager that follows the desktop conventions says so on the
  // root window.
  const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const bool said =
      XGetWindowProperty(display_, DefaultRootWindow(display_), check, 0, 1, False, XA_WINDOW,
                         &type, &format, &count, &after, &data) == Success &&
      type == XA_WINDOW && count == 1;
  if (data) XFree(data);
  return said;
}

void X11Window::SetFullscreen(bool on) {
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (!display_ || lost || ManagerDoesFullscreen()) return;
  if (on) {
    if (windowed_.w > 0) return;
    XWindowAttributes now;
    Window child;
    int x = 0, y = 0;
    if (!XGetWindowAttributes(display_, xid_, &now) ||
        !XTranslateCoordinates(display_, xid_, DefaultRootWindow(display_), 0, 0, &x, &y, &child)) {
      return;
    }
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &screen) != 0) return;
    windowed_ = {x, y, now.width, now.height};
    XMoveResizeWindow(display_, xid_, screen.x, screen.y, static_cast<unsigned>(screen.w),
                      static_cast<unsigned>(screen.h));
  } else if (windowed_.w > 0) {
    XMoveResizeWindow(display_, xid_, windowed_.x, windowed_.y, static_cast<unsigned>(windowed_.w),
                      static_cast<unsigned>(windowed_.h));
    windowed_ = {};
  }
  XFlush(display_);
}

}  // namespace host

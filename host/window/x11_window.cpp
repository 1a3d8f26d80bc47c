#include "host/window/x11_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace host {
namespace {

// The window the error handler watches, and whether it is gone.
std::atomic<Window> watched{0};
std::atomic<bool> lost{false};
XErrorHandler previous_handler = nullptr;
// Asking about the windows around ours, whose manager may destroy them at
// any time: a failed question is no fault.
std::atomic<bool> asking{false};

// A failed request on our window means another client destroyed it; once it
// is gone, every request SDL still makes on it fails too and is ignored.
int OnError(Display* display, XErrorEvent* error) {
  if (asking && error->resourceid != watched) return 0;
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
  constexpr char kSaid[] = "bbsintro: the connection to the display was lost\n";
  (void)!write(STDERR_FILENO, kSaid, sizeof kSaid - 1);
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
  // root window, with the states it supports.
  const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", True);
  const Atom supported = XInternAtom(display_, "_NET_SUPPORTED", True);
  const Atom state = XInternAtom(display_, "_NET_WM_STATE_FULLSCREEN", True);
  if (check == None || supported == None || state == None) return false;
  const Window root = DefaultRootWindow(display_);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool said = XGetWindowProperty(display_, root, check, 0, 1, False, XA_WINDOW, &type, &format,
                                 &count, &after, &data) == Success &&
              type == XA_WINDOW && count == 1;
  if (data) XFree(data);
  data = nullptr;
  if (!said) return false;
  said = false;
  if (XGetWindowProperty(display_, root, supported, 0, 1024, False, XA_ATOM, &type, &format, &count,
                         &after, &data) == Success &&
      type == XA_ATOM && format == 32) {
    const auto* atoms = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count && !said; ++i) said = atoms[i] == state;
  }
  if (data) XFree(data);
  return said;
}

bool X11Window::fullscreen() const {
  return covering_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN);
}

void X11Window::SetFullscreen(bool on) {
  if (on == fullscreen()) return;
  if (!display_ || lost || (!covering_ && ManagerDoesFullscreen())) {
    SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  } else if (on) {
    CoverScreen();
  } else {
    GiveBack();
  }
}

void X11Window::Show() {
  SDL_ShowWindow(window_);
  if (covering_) Focus();
}

Window X11Window::Parent(Window window) const {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  asking = true;
  const bool told = XQueryTree(display_, window, &root, &parent, &children, &count);
  asking = false;
  if (children) XFree(children);
  return told ? parent : 0;
}

Window X11Window::TopLevel() const {
  const Window root = DefaultRootWindow(display_);
  Window at = xid_;
  for (int depth = 0; depth < 16; ++depth) {
    const Window parent = Parent(at);
    if (parent == root || parent == 0) break;
    at = parent;
  }
  return at;
}

void X11Window::AwaitRoot() const {
  // A manager lets go of a window it framed by putting it back on the root;
  // until then a request to map it would go to the manager's frame.
  const Window root = DefaultRootWindow(display_);
  for (int tries = 0; tries < 100 && Parent(xid_) != root; ++tries) SDL_Delay(10);
}

void X11Window::Focus() {
  // Nobody gives a window the manager does not know the keyboard; a window
  // that is not on screen yet cannot take it.
  XSync(display_, False);
  XWindowAttributes now;
  if (lost || !XGetWindowAttributes(display_, xid_, &now) || now.map_state != IsViewable) return;
  XSetInputFocus(display_, xid_, RevertToParent, CurrentTime);
  XFlush(display_);
}

bool X11Window::TopLevelAttributes(XWindowAttributes& attributes) const {
  asking = true;
  const bool told = XGetWindowAttributes(display_, TopLevel(), &attributes);
  asking = false;
  return told;
}

void X11Window::CoverScreen() {
  SDL_Rect screen;
  XWindowAttributes now, top;
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) != 0 ||
      !XGetWindowAttributes(display_, xid_, &now) || !TopLevelAttributes(top)) {
    return;
  }
  windowed_ = {top.x, top.y, now.width, now.height};
  const bool shown = now.map_state != IsUnmapped;
  if (shown) {
    XWithdrawWindow(display_, xid_, DefaultScreen(display_));
    AwaitRoot();
  }
  // A window that overrides the manager is neither framed nor moved by it.
  XSetWindowAttributes attributes;
  attributes.override_redirect = True;
  XChangeWindowAttributes(display_, xid_, CWOverrideRedirect, &attributes);
  XMoveResizeWindow(display_, xid_, screen.x, screen.y, static_cast<unsigned>(screen.w),
                    static_cast<unsigned>(screen.h));
  covering_ = true;
  if (shown) {
    XMapRaised(display_, xid_);
    Focus();
  }
  XFlush(display_);
}

void X11Window::GiveBack() {
  covering_ = false;
  XUnmapWindow(display_, xid_);
  XSetWindowAttributes attributes;
  attributes.override_redirect = False;
  XChangeWindowAttributes(display_, xid_, CWOverrideRedirect, &attributes);
  // Mapped again, the window is the manager's once more, which frames it
  // where its frame was.
  XMoveResizeWindow(display_, xid_, windowed_.x, windowed_.y, static_cast<unsigned>(windowed_.w),
                    static_cast<unsigned>(windowed_.h));
  XMapWindow(display_, xid_);
  Focus();
}

}  // namespace host

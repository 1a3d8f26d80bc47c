#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "host/display/indexed_picture.h"
#include "host/shared/result.h"
#include "host/window/sdl_handles.h"
#include "host/window/window_note.h"

namespace host {

// Puts the show's pictures in a window: both native sizes fill the largest
// 4:3 area of it, as a CRT shows them, sharply scaled, with black around.
class FramePresenter {
 public:
  virtual ~FramePresenter() = default;
  // Shows a picture. A presenter synced to the display returns once it is
  // on screen, at the display's next refresh.
  virtual void Present(const IndexedPicture& picture) = 0;
  // The window lost what it showed (resized, uncovered): the next Present
  // draws all of it.
  virtual void Invalidate() = 0;
  virtual bool SyncedToDisplay() const = 0;

  // The window's own line over the picture, drawn from the next Present on.
  WindowNote& note() { return note_; }

 protected:
  WindowNote note_;
};

// Whether SDL's accelerated renderer draws on a GPU here. Asked before SDL
// starts, in a child process, so that a software GL the question loads (a
// compiler and a pool of threads) never loads in this one; false at once
// where there is no GPU device or the software renderer is asked for.
bool HardwareRendererAvailable();

// The lightest way to show pictures in the window: the GPU when `gpu` says
// there is one, else software scaling into the window's own surface (a
// software GL would cost many times more for the same pixels). Fails if
// neither works.
Result<std::unique_ptr<FramePresenter>> CreateFramePresenter(SDL_Window* window, bool gpu);

// The largest centred 4:3 area of a width x height output.
SDL_Rect FourByThree(int width, int height);

}  // namespace host

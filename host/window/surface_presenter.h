#pragma once

#include <SDL.h>

#include "host/display/sharp_scaler.h"
#include "host/window/frame_presenter.h"
#include "host/window/sdl_handles.h"

namespace host {

// Scales in software straight into the window's own surface and hands the
// changed area to the window system. No vsync: pictures go up as they come.
class SurfacePresenter final : public FramePresenter {
 public:
  explicit SurfacePresenter(SDL_Window* window) : window_(window) {}

  void Present(const IndexedPicture& picture) override;
  void Invalidate() override { surface_ = nullptr; }
  bool SyncedToDisplay() const override { return false; }

 private:
  SDL_Window* window_;
  SDL_Surface* surface_ = nullptr;  // the window's, as last seen
  int width_ = 0, height_ = 0;
  SharpScaler scaler_;
  SdlSurface staging_;    // for surfaces that are not 32 bits a pixel
  int note_version_ = 0;  // of the note last drawn
};

}  // namespace host

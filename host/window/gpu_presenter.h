#pragma once

#include <SDL.h>

#include "host/display/palette_pixels.h"
#include "host/window/frame_presenter.h"
#include "host/window/sdl_handles.h"

namespace host {

// Draws through an SDL renderer with vsync: the picture goes up as a texture
// at native size, only the parts that changed, is blown up by whole factors
// with nearest sampling into a target texture at least as big as the 4:3
// area, and that is scaled down linearly into the area, so edges stay sharp
// at any window size.
class GpuPresenter final : public FramePresenter {
 public:
  explicit GpuPresenter(SdlRenderer renderer) : renderer_(std::move(renderer)) {}

  void Present(const IndexedPicture& picture) override;
  // Every Present draws the window whole; the picture goes up whole next.
  void Invalidate() override { upload_whole_ = true; }
  bool SyncedToDisplay() const override { return true; }

 private:
  // The texture at that size, made again if it had another; `made`, given,
  // says so.
  SDL_Texture* Fit(SdlTexture& texture, Uint32 format, int access, int width, int height,
                   SDL_ScaleMode scale_mode, bool* made = nullptr);
  void Upload(const IndexedPicture& picture, SDL_Texture* native, bool whole);

  SdlRenderer renderer_;
  // Made by the renderer, and so gone before it.
  SdlTexture native_, enlarged_, note_texture_;
  int note_version_ = 0;  // of the note in note_
  // The picture in the texture's pixels, which tell what changed.
  PalettePixels native_pixels_{PixelLayout{16, 8, 0, 0xFF000000}};
  bool upload_whole_ = true;
};

}  // namespace host

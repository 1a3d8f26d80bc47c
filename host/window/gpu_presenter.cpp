/*
 * Draws a window's frame in a fixed order: update the native texture, enlarge it off screen, clear
 * the window, copy the picture into its 4:3 area, lay the note on top and present. The textures
 * last from frame to frame, and Fit remakes one only when its size changes. native_pixels_ mirrors
 * what the native texture holds, so a new texture needs a whole upload.
 */
#include "host/window/gpu_presenter.h"

#include <cstdint>

namespace host {

SDL_Texture* GpuPresenter::Fit(SdlTexture& texture, Uint32 format, int access, int width,
                               int height, SDL_ScaleMode scale_mode, bool* made) {
  int w = 0, h = 0;
  if (texture) SDL_QueryTexture(texture.get(), nullptr, nullptr, &w, &h);
  const bool again = !texture || w != width || h != height;
  if (made) *made = again;
  if (again) {
    // The old texture is freed before the new one is made, so the two never exist together. If
    // creation fails the handle stays empty, and the next call tries again.
    texture.reset();
    texture.reset(SDL_CreateTexture(renderer_.get(), format, access, width, height));
    if (texture) SDL_SetTextureScaleMode(texture.get(), scale_mode);
  }
  return texture.get();
}

// The parts of the picture that changed since the last one, into the
// texture: a colour that changed changes only the dots that have it.
void GpuPresenter::Upload(const IndexedPicture& picture, SDL_Texture* native, bool whole) {
  if (whole) native_pixels_.Forget();
  const int width = picture.width;
  for (const PixelBand& band : native_pixels_.Convert(picture)) {
    // A band's right and end lie one past its last column and row, so the differences are its
    // size. The pitch passed below is still that of a full picture row, however narrow the band.
    const SDL_Rect rect{band.left, band.first, band.right - band.left, band.end - band.first};
    SDL_UpdateTexture(
        native, &rect,
        &native_pixels_.pixels()[static_cast<std::size_t>(band.first) * width + band.left],
        width * 4);
  }
}

void GpuPresenter::Present(const IndexedPicture& picture) {
  bool made = false;
  SDL_Texture* native = Fit(native_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                            picture.width, picture.height, SDL_ScaleModeNearest, &made);
  if (native) {
    Upload(picture, native, made || upload_whole_);
    // Cleared only after an upload, so a request for a whole one survives a frame whose texture
    // could not be made.
    upload_whole_ = false;
  }

  int w, h;
  SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
  const SDL_Rect area = FourByThree(w, h);
  // Without a usable render target the native texture is stretched straight into the area.
  SDL_Texture* shown = native;
  if (native && SDL_RenderTargetSupported(renderer_.get())) {
    // Rounded up, so the enlarged picture is never smaller than the area: 320x200 into 1440x1080
    // gives factors 5 and 6, a 1600x1200 texture to scale down.
    const int across = (area.w + picture.width - 1) / picture.width;
    const int down = (area.h + picture.height - 1) / picture.height;
    SDL_Texture* enlarged = Fit(enlarged_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                picture.width * across, picture.height * down, SDL_ScaleModeLinear);
    if (enlarged && SDL_SetRenderTarget(renderer_.get(), enlarged) == 0) {
      SDL_RenderCopy(renderer_.get(), native, nullptr, nullptr);
      // Drawing has to return to the window here, or the clear and the copies below would land in
      // the texture.
      SDL_SetRenderTarget(renderer_.get(), nullptr);
      shown = enlarged;
    }
  }
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  if (shown) SDL_RenderCopy(renderer_.get(), shown, nullptr, &area);
  if (const RgbImage* note = note_.Picture(area.h)) {
    // The note's pixels go up only when its version has changed; otherwise the texture from an
    // earlier frame is drawn again.
    if (note_version_ != note_.version()) {
      note_version_ = note_.version();
      SDL_Texture* texture = Fit(note_texture_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STATIC,
                                 note->width, note->height, SDL_ScaleModeNearest);
      if (texture) SDL_UpdateTexture(texture, nullptr, note->pixels.data(), note->width * 3);
    }
    const SDL_Rect place = note_.Place(area);
    // Source and destination have the same size, so the note is copied dot for dot, without
    // scaling.
    const SDL_Rect from{0, 0, place.w, place.h};
    if (note_texture_) SDL_RenderCopy(renderer_.get(), note_texture_.get(), &from, &place);
  }
  SDL_RenderPresent(renderer_.get());
}

}  // namespace host

/*
 * Draws the changed bands of each picture into the window's surface, then the note over them, and
 * gathers the rectangles touched so that only those are sent on. A 32-bit surface is scaled into
 * directly; other depths go through a staging surface that SDL converts from. A new or resized
 * surface is blacked out, gets a new scaler and is sent whole.
 */
#include "host/window/surface_presenter.h"

namespace host {

void SurfacePresenter::Present(const IndexedPicture& picture) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (!surface) return;
  const SDL_Rect area = FourByThree(surface->w, surface->h);
  // Invalidate sets surface_ to null, so the next call comes out fresh even if SDL returns the
  // same surface.
  const bool fresh = surface != surface_ || surface->w != width_ || surface->h != height_;
  if (fresh) {
    surface_ = surface, width_ = surface->w, height_ = surface->h;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    const SDL_PixelFormat& f = *surface->format;
    // Built from the surface's own channel shifts, so the scaler's pixels need no conversion.
    scaler_ =
        f.BytesPerPixel == 4 ? SharpScaler({f.Rshift, f.Gshift, f.Bshift, f.Amask}) : SharpScaler();
  }
  if (area.w <= 0 || area.h <= 0) return;
  // A note that came, changed or went leaves the picture to be drawn again.
  const RgbImage* note = note_.Picture(area.h);
  if (note_.version() != note_version_) {
    note_version_ = note_.version();
    scaler_.Forget();
  }

  std::vector<SharpScaler::Band> bands;
  if (surface->format->BytesPerPixel == 4) {
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    // The area's top left dot. An 800 x 500 surface has a 666 x 500 area starting 67 dots in, so
    // 268 bytes into the first row.
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels) +
                   static_cast<std::ptrdiff_t>(area.y) * surface->pitch + area.x * 4;
    bands = scaler_.Scale(picture, pixels, area.w, area.h, surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  } else {
    if (!staging_ || staging_->w != area.w || staging_->h != area.h) {
      staging_.reset(
          SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_ARGB8888));
      if (!staging_) return;
    }
    bands = scaler_.Scale(picture, staging_->pixels, area.w, area.h, staging_->pitch);
    for (const SharpScaler::Band& band : bands) {
      SDL_Rect from{band.left, band.first, band.right - band.left, band.end - band.first};
      SDL_Rect to{area.x + band.left, area.y + band.first, band.right - band.left,
                  band.end - band.first};
      SDL_BlitSurface(staging_.get(), &from, surface, &to);
    }
  }
  std::vector<SDL_Rect> rects;
  for (const SharpScaler::Band& band : bands) {
    rects.push_back(
        {area.x + band.left, area.y + band.first, band.right - band.left, band.end - band.first});
  }
  // Drawn again on each call, after the bands, since a band may have painted over part of it.
  if (note) {
    SDL_Rect place = note_.Place(area);
    SDL_Rect from{0, 0, place.w, place.h};
    // Wraps the note's pixels without copying them; the cast is sound because the surface is only
    // read from.
    SdlSurface pixels(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(note->pixels.data()), note->width, note->height, 24,
        note->width * 3, SDL_PIXELFORMAT_RGB24));
    if (pixels && SDL_BlitSurface(pixels.get(), &from, surface, &place) == 0) {
      // The blit has clipped `place` to the part really drawn.
      rects.push_back(place);
    }
  }
  // Only what changed goes to the window system.
  if (fresh) {
    SDL_UpdateWindowSurface(window_);
  } else if (!rects.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
  }
}

}  // namespace host

#include "host/window/gpu_presenter.h"

namespace host {

SDL_Texture* GpuPresenter::Fit(SdlTexture& texture, int access, int width, int height,
                               SDL_ScaleMode scale_mode) {
  int w = 0, h = 0;
  if (texture) SDL_QueryTexture(texture.get(), nullptr, nullptr, &w, &h);
  if (!texture || w != width || h != height) {
    texture.reset();
    texture.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB24, access, width, height));
    if (texture) SDL_SetTextureScaleMode(texture.get(), scale_mode);
  }
  return texture.get();
}

void GpuPresenter::Present(const RgbImage& image) {
  SDL_Texture* native =
      Fit(native_, SDL_TEXTUREACCESS_STREAMING, image.width, image.height, SDL_ScaleModeNearest);
  if (native) SDL_UpdateTexture(native, nullptr, image.pixels.data(), image.width * 3);

  int w, h;
  SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
  const SDL_Rect area = FourByThree(w, h);
  SDL_Texture* shown = native;
  if (native && SDL_RenderTargetSupported(renderer_.get())) {
    const int across = (area.w + image.width - 1) / image.width;
    const int down = (area.h + image.height - 1) / image.height;
    SDL_Texture* enlarged = Fit(enlarged_, SDL_TEXTUREACCESS_TARGET, image.width * across,
                                image.height * down, SDL_ScaleModeLinear);
    if (enlarged && SDL_SetRenderTarget(renderer_.get(), enlarged) == 0) {
      SDL_RenderCopy(renderer_.get(), native, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_.get(), nullptr);
      shown = enlarged;
    }
  }
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  if (shown) SDL_RenderCopy(renderer_.get(), shown, nullptr, &area);
  if (const RgbImage* note = note_.Picture(area.h)) {
    if (note_version_ != note_.version()) {
      note_version_ = note_.version();
      SDL_Texture* texture = Fit(note_texture_, SDL_TEXTUREACCESS_STATIC, note->width, note->height,
                                 SDL_ScaleModeNearest);
      if (texture) SDL_UpdateTexture(texture, nullptr, note->pixels.data(), note->width * 3);
    }
    const SDL_Rect place = note_.Place(area);
    const SDL_Rect from{0, 0, place.w, place.h};
    if (note_texture_) SDL_RenderCopy(renderer_.get(), note_texture_.get(), &from, &place);
  }
  SDL_RenderPresent(renderer_.get());
}

}  // namespace host

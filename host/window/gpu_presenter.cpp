#include "host/window/gpu_presenter.h"

#include <cstdint>

namespace host {

SDL_Texture* GpuPresenter::Fit(SdlTexture& texture, Uint32 format, int access, int width,
                               int height, SDL_ScaleMode scale_mode) {
  int w = 0, h = 0;
  if (texture) SDL_QueryTexture(texture.get(), nullptr, nullptr, &w, &h);
  if (!texture || w != width || h != height) {
    texture.reset();
    texture.reset(SDL_CreateTexture(renderer_.get(), format, access, width, height));
    if (texture) SDL_SetTextureScaleMode(texture.get(), scale_mode);
  }
  return texture.get();
}

void GpuPresenter::Present(const IndexedPicture& picture) {
  SDL_Texture* native = Fit(native_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                            picture.width, picture.height, SDL_ScaleModeNearest);
  void* pixels = nullptr;
  int pitch = 0;
  if (native && SDL_LockTexture(native, nullptr, &pixels, &pitch) == 0) {
    // Each dot in 32 bits, as the GPU takes them.
    std::uint32_t colours[256];
    for (int i = 0; i < 256; ++i) {
      const std::uint8_t* rgb = &picture.colours[3 * i];
      colours[i] = 0xFF000000u | std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2];
    }
    for (int y = 0; y < picture.height; ++y) {
      const std::uint8_t* dots = &picture.dots[static_cast<std::size_t>(y) * picture.width];
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
      for (int x = 0; x < picture.width; ++x) row[x] = colours[dots[x]];
    }
    SDL_UnlockTexture(native);
  }

  int w, h;
  SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
  const SDL_Rect area = FourByThree(w, h);
  SDL_Texture* shown = native;
  if (native && SDL_RenderTargetSupported(renderer_.get())) {
    const int across = (area.w + picture.width - 1) / picture.width;
    const int down = (area.h + picture.height - 1) / picture.height;
    SDL_Texture* enlarged = Fit(enlarged_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                picture.width * across, picture.height * down, SDL_ScaleModeLinear);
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
      SDL_Texture* texture = Fit(note_texture_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STATIC,
                                 note->width, note->height, SDL_ScaleModeNearest);
      if (texture) SDL_UpdateTexture(texture, nullptr, note->pixels.data(), note->width * 3);
    }
    const SDL_Rect place = note_.Place(area);
    const SDL_Rect from{0, 0, place.w, place.h};
    if (note_texture_) SDL_RenderCopy(renderer_.get(), note_texture_.get(), &from, &place);
  }
  SDL_RenderPresent(renderer_.get());
}

}  // namespace host

#pragma once

#include <SDL.h>

#include <memory>

namespace host {

// SDL's objects, each freed by its own function on every path.
template <auto free>
struct SdlFree {
  template <typename T>
  void operator()(T* object) const {
    free(object);
  }
};
using SdlWindow = std::unique_ptr<SDL_Window, SdlFree<SDL_DestroyWindow>>;
using SdlRenderer = std::unique_ptr<SDL_Renderer, SdlFree<SDL_DestroyRenderer>>;
using SdlTexture = std::unique_ptr<SDL_Texture, SdlFree<SDL_DestroyTexture>>;
using SdlSurface = std::unique_ptr<SDL_Surface, SdlFree<SDL_FreeSurface>>;

// SDL itself, shut down when this goes: made before, and so gone after,
// everything made with it.
class SdlSession {
 public:
  SdlSession() = default;
  ~SdlSession() { SDL_Quit(); }
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
};

}  // namespace host

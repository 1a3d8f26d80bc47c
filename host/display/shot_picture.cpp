/*
 * Turns a machine frame into RGB bytes, either at the mode's own size or scaled to a requested
 * size by way of packed 32-bit words.
 */
#include "host/display/shot_picture.h"

#include <cstddef>

namespace host {

void ShotRenderer::Render(const machine::Frame& frame, ShotSize size, RgbImage& shot) {
  const IndexedPicture& picture = renderer_.Render(frame);
  if (size.native()) {
    ToRgb(picture, shot);
    return;
  }
  words_.resize(static_cast<std::size_t>(size.width) * size.height);
  // The stride is in bytes, four to a word, so a shot 1280 wide passes 5120.
  scaler_.Scale(picture, words_.data(), size.width, size.height,
                static_cast<std::ptrdiff_t>(size.width) * 4);
  shot.width = size.width;
  shot.height = size.height;
  shot.pixels.resize(words_.size() * 3);
  std::uint8_t* out = shot.pixels.data();
  for (std::uint32_t w : words_) {
    *out++ = static_cast<std::uint8_t>(w);
    *out++ = static_cast<std::uint8_t>(w >> 8);
    *out++ = static_cast<std::uint8_t>(w >> 16);
  }
}

void RenderShot(const machine::Frame& frame, ShotSize size, RgbImage& shot) {
  ShotRenderer renderer;
  renderer.Render(frame, size, shot);
}

}  // namespace host

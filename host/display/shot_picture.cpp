#include "host/display/shot_picture.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/display/sharp_scaler.h"

namespace host {

void RenderShot(const machine::Frame& frame, ShotSize size, RgbImage& shot) {
  if (size.native()) {
    RenderFrame(frame, shot);
    return;
  }
  RgbImage native;
  RenderFrame(frame, native);
  // Words with red in the lowest byte, taken apart below.
  SharpScaler scaler(PixelLayout{0, 8, 16, 0});
  std::vector<std::uint32_t> words(static_cast<std::size_t>(size.width) * size.height);
  scaler.Scale(native, words.data(), size.width, size.height,
               static_cast<std::ptrdiff_t>(size.width) * 4);
  shot.width = size.width;
  shot.height = size.height;
  shot.pixels.resize(words.size() * 3);
  std::uint8_t* out = shot.pixels.data();
  for (std::uint32_t w : words) {
    *out++ = static_cast<std::uint8_t>(w);
    *out++ = static_cast<std::uint8_t>(w >> 8);
    *out++ = static_cast<std::uint8_t>(w >> 16);
  }
}

}  // namespace host

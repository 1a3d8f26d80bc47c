#include "web/driver/frame_pixels.h"

namespace web {

void FramePixels::OnFrame(const machine::Frame& frame) {
  latest_ = frame;
  fresh_ = true;
}

const FramePicture* FramePixels::TakeNew() {
  if (!fresh_) return nullptr;
  fresh_ = false;
  return &Picture();
}

const FramePicture& FramePixels::Picture() {
  if (drawn_ == latest_.number) return picture_;
  drawn_ = latest_.number;
  const host::RgbImage& image = renderer_.Render(latest_);
  const std::size_t pixels = static_cast<std::size_t>(image.width) * image.height;
  rgba_.resize(pixels * 4);
  for (std::size_t i = 0; i < pixels; ++i) {
    rgba_[4 * i] = image.pixels[3 * i];
    rgba_[4 * i + 1] = image.pixels[3 * i + 1];
    rgba_[4 * i + 2] = image.pixels[3 * i + 2];
    rgba_[4 * i + 3] = 255;
  }
  picture_ = {image.width, image.height, static_cast<std::int32_t>(latest_.number), rgba_.data(),
              image.pixels.data()};
  return picture_;
}

}  // namespace web

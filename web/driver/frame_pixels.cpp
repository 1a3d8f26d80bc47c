/*
 * Keeps the last frame received and defers the work on it until a picture is asked for. Rendering
 * goes from the frame to an indexed picture, then RGB, then RGBA; scaling starts from the same
 * indexed picture. Results point into buffers held here, so a later call may overwrite or move
 * them.
 */
#include "web/driver/frame_pixels.h"

#include <algorithm>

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
  // The frame number is the cache key: asking again for the same frame, scaled or not, renders
  // nothing anew.
  if (drawn_ == latest_.number) return picture_;
  drawn_ = latest_.number;
  shown_ = &renderer_.Render(latest_);
  host::ToRgb(*shown_, image_);
  const host::RgbImage& image = image_;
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

const ScaledPicture& FramePixels::Scaled(int width, int height, bool whole) {
  Picture();
  const std::size_t size = static_cast<std::size_t>(width) * height;
  if (scaled_pixels_.size() != size) {
    scaled_pixels_.assign(size, 0);
    whole = true;
  }
  if (whole) scaler_.Forget();
  const auto bands =
      scaler_.Scale(*shown_, scaled_pixels_.data(), width, height, std::ptrdiff_t{width} * 4);
  scaled_ = {width, height, height, 0,
             reinterpret_cast<const std::uint8_t*>(scaled_pixels_.data())};
  for (const auto& band : bands) {
    scaled_.first = std::min(scaled_.first, band.first);
    scaled_.end = std::max(scaled_.end, band.end);
  }
  // With no bands at height 400, first stays 400 and end 0, which becomes the empty range 0 to 0.
  if (scaled_.first > scaled_.end) scaled_.first = scaled_.end = 0;
  return scaled_;
}

}  // namespace web

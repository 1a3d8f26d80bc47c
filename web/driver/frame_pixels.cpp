/*
 * Keeps a copy of the latest frame and draws it only when asked. TakeNew, Picture and Scaled all
 * go through Shown, which renders once for each change of frame number. What they return points
 * into members, so a later call can overwrite it.
 */
#include "web/driver/frame_pixels.h"

#include <algorithm>

namespace web {

void FramePixels::OnFrame(const machine::Frame& frame) {
  latest_ = frame;
  fresh_ = true;
}

// Gives each frame at most once, with its size and number but null for both pixel pointers.
const FramePicture* FramePixels::TakeNew() {
  if (!fresh_) return nullptr;
  fresh_ = false;
  const host::IndexedPicture& shown = Shown();
  number_only_ = {shown.width, shown.height, static_cast<std::int32_t>(latest_.number), nullptr,
                  nullptr};
  return &number_only_;
}

const host::IndexedPicture& FramePixels::Shown() {
  // The number alone decides whether to draw again, so frames with different contents need
  // different numbers.
  if (drawn_ != latest_.number) {
    drawn_ = latest_.number;
    shown_ = &renderer_.Render(latest_);
  }
  return *shown_;
}

// Only a page that looks at the frame's own pixels needs them: the canvas
// shows the scaled picture.
const FramePicture& FramePixels::Picture() {
  const host::IndexedPicture& shown = Shown();
  if (coloured_ == latest_.number) return picture_;
  coloured_ = latest_.number;
  host::ToRgb(shown, image_);
  const std::size_t pixels = static_cast<std::size_t>(image_.width) * image_.height;
  rgba_.resize(pixels * 4);
  const std::uint8_t* rgb = image_.pixels.data();
  std::uint8_t* rgba = rgba_.data();
  for (std::size_t i = 0; i < pixels; ++i, rgb += 3, rgba += 4) {
    rgba[0] = rgb[0];
    rgba[1] = rgb[1];
    rgba[2] = rgb[2];
    rgba[3] = 255;
  }
  picture_ = {image_.width, image_.height, static_cast<std::int32_t>(latest_.number), rgba_.data(),
              image_.pixels.data()};
  return picture_;
}

const ScaledPicture& FramePixels::Scaled(int width, int height, bool whole) {
  const host::IndexedPicture& shown = Shown();
  const std::size_t size = static_cast<std::size_t>(width) * height;
  if (scaled_pixels_.size() != size) {
    scaled_pixels_.assign(size, 0);
    whole = true;
  }
  // Has to come before Scale, so that a zeroed buffer is not treated as still holding the last
  // picture.
  if (whole) scaler_.Forget();
  const auto bands =
      scaler_.Scale(shown, scaled_pixels_.data(), width, height, std::ptrdiff_t{width} * 4);
  // The range starts inverted, first at height and end at 0, so that min and max can widen it:
  // bands 10 to 20 and 50 to 60 give 10 to 60.
  scaled_ = {width, height, height, 0,
             reinterpret_cast<const std::uint8_t*>(scaled_pixels_.data())};
  for (const auto& band : bands) {
    scaled_.first = std::min(scaled_.first, band.first);
    scaled_.end = std::max(scaled_.end, band.end);
  }
  // Without bands the range is still inverted and becomes the empty 0 to 0.
  if (scaled_.first > scaled_.end) scaled_.first = scaled_.end = 0;
  return scaled_;
}

}  // namespace web

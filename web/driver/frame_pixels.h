#pragma once

#include <cstdint>
#include <vector>

#include "host/display/frame_renderer.h"
#include "host/display/sharp_scaler.h"
#include "machine/hardware/pc.h"

namespace web {

// A frame as the page's canvas takes it, RGBA, and as the monitor shows it,
// RGB; both null where the page asked only which frame it is.
struct FramePicture {
  std::int32_t width = 0, height = 0;
  std::int32_t number = 0;
  const std::uint8_t* rgba = nullptr;
  const std::uint8_t* rgb = nullptr;
};

// The latest frame scaled to the page's canvas, RGBA, and the rows that
// changed since the picture scaled before.
struct ScaledPicture {
  std::int32_t width = 0, height = 0;
  std::int32_t first = 0, end = 0;
  const std::uint8_t* rgba = nullptr;
};

// Keeps the latest frame the machine showed, and makes its picture when the
// page asks, so a page that draws less often than the show makes frames
// (a tab in the background) renders none in between.
class FramePixels final : public machine::FrameSink {
 public:
  void OnFrame(const machine::Frame& frame) override;
  // The latest frame, without its pixels, if it is new since the last call.
  const FramePicture* TakeNew();
  // The picture of the latest frame, with its pixels.
  const FramePicture& Picture();
  // The picture of the latest frame, scaled as the window scales it;
  // `whole` when the canvas lost what it showed.
  const ScaledPicture& Scaled(int width, int height, bool whole);

 private:
  // The latest frame rendered, as the scaler takes it.
  const host::IndexedPicture& Shown();

  machine::Frame latest_;
  bool fresh_ = false;
  std::int64_t drawn_ = -1;     // the frame rendered
  std::int64_t coloured_ = -1;  // and the frame whose RGB and RGBA were made
  host::FrameRenderer renderer_;
  const host::IndexedPicture* shown_ = nullptr;
  host::RgbImage image_;
  std::vector<std::uint8_t> rgba_;
  FramePicture picture_, number_only_;
  host::SharpScaler scaler_{{.red_shift = 0, .green_shift = 8, .blue_shift = 16}};
  std::vector<std::uint32_t> scaled_pixels_;
  ScaledPicture scaled_;
};

}  // namespace web

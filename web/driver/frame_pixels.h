#pragma once

#include <cstdint>
#include <vector>

#include "host/display/frame_renderer.h"
#include "machine/pc.h"

namespace web {

// A frame as the page's canvas takes it, RGBA, and as the monitor shows it, RGB.
struct FramePicture {
  std::int32_t width = 0, height = 0;
  std::int32_t number = 0;
  const std::uint8_t* rgba = nullptr;
  const std::uint8_t* rgb = nullptr;
};

// Keeps the latest frame the machine showed, and makes its picture when the
// page asks, so a page that draws less often than the show makes frames
// (a tab in the background) renders none in between.
class FramePixels final : public machine::FrameSink {
 public:
  void OnFrame(const machine::Frame& frame) override;
  // The picture of the latest frame if it is new since the last call.
  const FramePicture* TakeNew();
  // The picture of the latest frame.
  const FramePicture& Picture();

 private:
  machine::Frame latest_;
  bool fresh_ = false;
  std::int64_t drawn_ = -1;
  host::FrameRenderer renderer_;
  std::vector<std::uint8_t> rgba_;
  FramePicture picture_;
};

}  // namespace web

#pragma once

#include <cstdint>
#include <vector>

#include "host/display/frame_renderer.h"
#include "host/display/sharp_scaler.h"
#include "machine/hardware/vga.h"

namespace host {

// The size a saved picture gets: 0 x 0 keeps each mode's own size, else every
// mode is sharply scaled to this (4:3) size, so that shared pictures show
// the screen as the monitor did rather than squashed.
struct ShotSize {
  int width = 0, height = 0;
  bool native() const { return width == 0 || height == 0; }
};

// Frames as pictures to save, one after another, keeping its buffers and
// what it scaled from one to the next.
class ShotRenderer {
 public:
  void Render(const machine::Frame& frame, ShotSize size, RgbImage& shot);

 private:
  FrameRenderer renderer_;
  // Words with red in the lowest byte, taken apart into the shot.
  SharpScaler scaler_{PixelLayout{0, 8, 16, 0}};
  std::vector<std::uint32_t> words_;
};

// One frame as a picture to save, at the given size.
void RenderShot(const machine::Frame& frame, ShotSize size, RgbImage& shot);

}  // namespace host

#pragma once

#include "host/display/frame_renderer.h"
#include "machine/vga.h"

namespace host {

// The size a saved picture gets: 0 x 0 keeps each mode's own size, else every
// mode is sharply scaled to this (4:3) size, so that shared pictures show
// the screen as the monitor did rather than squashed.
struct ShotSize {
  int width = 0, height = 0;
  bool native() const { return width == 0 || height == 0; }
};

// A frame as a picture to save, at the given size.
void RenderShot(const machine::Frame& frame, ShotSize size, RgbImage& shot);

}  // namespace host

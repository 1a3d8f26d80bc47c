#pragma once

#include <SDL.h>

#include <string>

#include "host/display/frame_renderer.h"

namespace host {

// A line the window shows over the show's picture (never in the show's
// frames): that it is paused, the volume. Text in code page 437, in the
// VGA's own font, light grey on blue as a DOS dialog would be.
class WindowNote {
 public:
  // Empty: no note.
  void Set(std::string text);
  bool empty() const { return text_.empty(); }

  // The note for a 4:3 area of the given height: its pixels, blown up by a
  // whole factor, and where in the area they go. Null if there is no note.
  const RgbImage* Picture(int area_height);
  SDL_Rect Place(const SDL_Rect& area) const;
  // Counts the changes of what Picture gives.
  int version() const { return version_; }

 private:
  std::string text_;
  int scale_ = 0;
  RgbImage picture_;
  int version_ = 0;
};

}  // namespace host

#pragma once

#include <SDL.h>

#include "host/display/indexed_picture.h"
#include "host/window/frame_presenter.h"
#include "machine/hardware/pc.h"

namespace host {

// Paced by the display (--pace display): the retraces at its rate from the
// start, and with vsync each refresh that shows a frame sets when the next
// ones come.
class DisplayPacing {
 public:
  DisplayPacing(machine::Pc& pc, SDL_Window* window);

  void FollowDisplay(bool synced_to_display);
  void Present(FramePresenter& presenter, const IndexedPicture& picture);

 private:
  machine::Pc& pc_;
  const machine::Nanos refresh_period_;
  bool follow_refreshes_ = false;
};

}  // namespace host

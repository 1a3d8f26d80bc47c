#include "picture/picture_scene.h"

#include "machine/console.h"
#include "machine/display_adapter.h"
#include "picture/screen_wipes.h"

namespace picture {

// Frames of the scene, paced by the retrace; the drawing comes with the
// scroller and the picture.
void PictureScene() {
  machine::SetVideoMode(0x13);
  OpeningWipe();
  for (;;) {
    machine::WaitRetraceEnd();
    machine::WaitRetraceStart();
    if (machine::KeyWaiting()) {
      machine::TakeKey();
      return;
    }
  }
}

}  // namespace picture

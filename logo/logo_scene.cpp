#include "logo/logo_scene.h"

#include "machine/console.h"
#include "machine/display_adapter.h"

namespace logo {

// One pass a frame until a key is waiting; the logos come with the writer.
void LogoScene() {
  do {
    machine::WaitRetraceEnd();
    machine::WaitRetraceStart();
  } while (!machine::KeyWaiting());
}

}  // namespace logo

#include "host/shared/show_runner.h"

#include "machine/dos/runtime_state.h"
#include "show/show_sequence.h"

namespace host {

machine::ProgramEnd RunShow(machine::Pc& pc) {
  machine::PcScope scope(pc);
  try {
    show::ShowSequence();
  } catch (const machine::ProgramEnd& end) {
    // A machine switched off mid-song must not keep playing it.
    machine::RuntimeOf(pc).music.StopSong();
    return end;
  }
}

}  // namespace host

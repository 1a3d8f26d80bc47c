#include "host/show_runner.h"

#include "machine/music_player.h"
#include "show/show_sequence.h"

namespace host {

machine::ProgramEnd RunShow(machine::Pc& pc) {
  machine::PcScope scope(pc);
  try {
    show::ShowSequence();
  } catch (const machine::ProgramEnd& end) {
    // A machine switched off mid-song must not keep playing it.
    pc.music().StopSong();
    return end;
  }
}

}  // namespace host

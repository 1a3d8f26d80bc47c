#pragma once

#include "machine/dos/console_state.h"
#include "machine/dos/music_player.h"
#include "machine/hardware/pc.h"

namespace machine {

// The run-time's own data on one machine: its console and its music player.
struct RuntimeState final : ProgramMemory {
  explicit RuntimeState(Pc& pc) : music(pc) {}
  ConsoleState console;
  MusicPlayer music;
};

// The run-time's data on pc, laid out the first time it is asked for; on the
// program's thread, or once the program has ended.
RuntimeState& RuntimeOf(Pc& pc);

}  // namespace machine

#pragma once

#include "machine/hardware/pc.h"

namespace host {

// Runs the show on a machine from power-on to its end, on the calling
// thread, and tells how it ended.
machine::ProgramEnd RunShow(machine::Pc& pc);

}  // namespace host

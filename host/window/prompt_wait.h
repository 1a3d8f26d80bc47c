#pragma once

#include <atomic>

#include "machine/hardware/pc.h"

namespace host {

// The machine after its program exited, as at a DOS prompt: the screen stays
// as the program left it and the cursor blinks, until a new key is pressed
// (and taken), `leave` is set or the machine is switched off.
void WaitAtPrompt(machine::Pc& pc, const std::atomic<bool>& leave);

// The screen the program left, for `duration` of the machine's time (which
// stands still while it is paused), or until `leave` is set or the machine
// is switched off.
void HoldLastScreen(machine::Pc& pc, machine::Nanos duration, const std::atomic<bool>& leave);

}  // namespace host

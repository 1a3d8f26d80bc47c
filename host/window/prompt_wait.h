#pragma once

#include <functional>

#include "machine/hardware/pc.h"

namespace host {

// The machine after its program exited, as at a DOS prompt: the screen stays
// as the program left it and the cursor blinks, until a new key is pressed
// (and taken), `leave` says so or the machine is switched off.
void WaitAtPrompt(machine::Pc& pc, const std::function<bool()>& leave);

// The screen the program left, for `duration` of the machine's time (which
// stands still while it is paused), or until `leave` says so or the machine
// is switched off.
void HoldLastScreen(machine::Pc& pc, machine::Nanos duration, const std::function<bool()>& leave);

}  // namespace host

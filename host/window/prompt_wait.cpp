#include "host/window/prompt_wait.h"

namespace host {
namespace {
// The machine's waits show each retrace's frame, so a short one keeps the
// cursor blinking and asks `leave` often.
constexpr machine::Nanos kLook = 10 * machine::kNanosPerMs;
}  // namespace

void WaitAtPrompt(machine::Pc& pc, const std::function<bool()>& leave) {
  // Keys the program left in the buffer would go to the command line; only
  // one pressed now ends the wait.
  pc.keyboard().Clear();
  try {
    while (!leave() && !pc.keyboard().HasKey()) pc.SleepFor(kLook);
    pc.keyboard().Pop();
  } catch (const machine::ProgramEnd&) {
    // Switched off: the window was closed.
  }
}

void HoldLastScreen(machine::Pc& pc, machine::Nanos duration, const std::function<bool()>& leave) {
  try {
    const machine::Nanos until = pc.clock().Now() + duration;
    while (!leave() && pc.clock().Now() < until) pc.SleepFor(kLook);
  } catch (const machine::ProgramEnd&) {
    // Switched off: the window was closed.
  }
}

}  // namespace host

#pragma once

#include <cstdio>
#include <string>

#include "host/shared/result.h"
#include "machine/hardware/pc.h"
#include "machine/hardware/vga.h"

namespace host {

// The text screen as the program left it, for the terminal it was started
// from: code page 437 as UTF-8, optionally with ANSI colours.
std::string DumpTextScreen(const machine::Vga& vga, bool ansi_colours);

// What every front-end leaves on the terminal after a run: the text screen of
// a program that exited, on `out` (standard output), in colour when `out` is a terminal; nothing
// for a machine switched off or left in graphics mode. Fails if it cannot be
// written.
Result<> PrintLastScreen(const machine::ProgramEnd& end, const machine::Vga& vga, std::FILE* out);

}  // namespace host

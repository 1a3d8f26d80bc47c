#pragma once

#include <string>

#include "machine/vga.h"

namespace host {

// The text screen as the program left it, for the terminal it was started
// from: code page 437 as UTF-8, optionally with ANSI colours.
std::string DumpTextScreen(const machine::Vga& vga, bool ansi_colours);

}  // namespace host

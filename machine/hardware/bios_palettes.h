#pragma once

#include <array>
#include <cstdint>

namespace machine {

// DAC contents, 256 entries of R, G, B (6-bit values).
using DacTable = std::array<std::uint8_t, 256 * 3>;

// What the VGA BIOS loads on a mode set: the 64 EGA-compatible colours for the
// colour text mode (entries 64..255 black), and the standard 256-colour table
// for mode 0x13.
DacTable TextModeDefaultDac();
DacTable Mode13DefaultDac();

}  // namespace machine

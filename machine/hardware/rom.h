#pragma once

#include <cstdint>

namespace machine {

// Segment F000 of the machine: the last 64 KiB of the system BIOS image.
// Its 8 x 8 font stands at offset 0xFA6E, as on a PC.
extern const std::uint8_t kSystemRomF000[65536];
inline constexpr std::uint16_t kRomFont8x8Offset = 0xFA6E;

// The text mode's 8 x 16 character generator from the VGA BIOS image.
extern const std::uint8_t kVgaFont8x16[256 * 16];

}  // namespace machine

#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "machine/hardware/vga.h"

namespace web {

// A screen of the machine's colour text mode showing `lines` from the top
// left, light grey on black, with the BIOS cursor after the last one: the
// page's start screen looks like the DOS prompt the show starts from. The
// frame's number sets the cursor's blinking.
machine::Frame PromptScreen(std::span<const std::string_view> lines, std::int64_t number);

}  // namespace web

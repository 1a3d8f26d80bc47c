#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/frame_clock.h"
#include "machine/hardware/pc.h"

namespace host {

// Parses a headless key script: TIME:KEY items separated by commas or line
// ends, TIME in seconds ("12.5s") or as a display frame of `frames` ("f900")
// counted from program start, KEY a key name or "ctrl-break", in any case.
// Blanks around items and empty items are skipped, and "#" starts a comment
// that runs to the line's end, so a script can be laid out in a file. Returns
// the keys, or a one-line error naming what is wrong.
std::variant<std::vector<machine::ScheduledKey>, std::string> ParseKeyScript(
    std::string_view script, const FrameClock& frames = {});

// The script a --keys value stands for: the value itself, or with "@FILE" the
// file's text. False with an error message if the file cannot be read.
bool ReadKeyScript(const std::string& value, std::string& script, std::string& error);

}  // namespace host

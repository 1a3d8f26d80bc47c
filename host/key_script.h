#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "machine/pc.h"

namespace host {

// Parses a headless key script: comma-separated TIME:KEY, TIME in seconds
// ("12.5s") or as a display frame ("f900") counted from program start, KEY a
// key name or "ctrl-break". Returns the keys, or a one-line error naming what
// is wrong.
std::variant<std::vector<machine::ScheduledKey>, std::string> ParseKeyScript(
    std::string_view script);

}  // namespace host

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace host {

// The BIOS key word (scan code << 8 | character) of a key named on the
// command line: space, enter, esc, a-z, 0-9, f1-f12, up, down, left, right.
std::optional<std::uint16_t> KeyWordByName(std::string_view name);

}  // namespace host

#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace web {

// The BIOS key word for a key pressed on the page, from the browser's name of
// the key's place on the keyboard (KeyboardEvent.code, "KeyA") and of what it
// types (KeyboardEvent.key, "a"); none for a key the show has no word for.
std::optional<std::uint16_t> PageKeyWord(std::string_view code, std::string_view key, bool shift,
                                         bool ctrl);

}  // namespace web

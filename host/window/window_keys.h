#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

namespace host {

// The BIOS key word a key press in the window gives the show, if any.
std::optional<std::uint16_t> BiosKeyWord(const SDL_Keysym& key);

}  // namespace host

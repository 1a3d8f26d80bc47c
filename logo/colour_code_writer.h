#pragma once

#include <cstdint>
#include <span>

// The format of the logo screens: characters with CR line breaks, skipped
// LFs and colour codes "@" + background digit + foreground digit, closed by
// 0xFF.
namespace logo {

// Clears the console window in the current attribute and draws the text from
// its top-left corner through the console. The text ends at its first 0xFF
// or at the end of the buffer, whichever comes first: nothing past either is
// read, and a colour code cut short by them keeps the digits it had.
void WriteColourCoded(std::span<const std::uint8_t> text);

}  // namespace logo

#pragma once

#include <string>
#include <string_view>

namespace host {

// Text as it may go to a terminal: control bytes and bytes that are not
// UTF-8 as \xNN, so that junk given as an option (a binary file read as a
// key script) cannot move the cursor, change colours or garble the line.
std::string PrintableText(std::string_view text);

}  // namespace host

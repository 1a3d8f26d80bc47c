#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "resources/checks.h"

// The texts are kept as one-line UTF-8 files, each character the code page 437
// byte that shows it (so the credits' middle dot may be written "·"); a
// character the code page lacks is an error. The backslash escapes: "\xHH" is
// the byte with hexadecimal value HH (the dot again: "\xFA") and "\\" is one
// backslash. A single line end at the end of the file is not part of the text;
// any other line break is an error, as are control bytes (write them "\xHH").
namespace resources {

struct DecodedText {
  std::vector<std::uint8_t> bytes;
  std::vector<Problem> problems;
};

DecodedText DecodeTextSource(std::string_view item, std::string_view source);

}  // namespace resources

#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "resources/checks.h"

// The texts are kept as one-line files. Every byte stands for itself except the
// backslash: "\xHH" is the byte with hexadecimal value HH (so the credits' 0xFA
// is written "\xFA") and "\\" is one backslash. A single line end at the end of
// the file is not part of the text; any other line break is an error, as are
// bytes outside printable ASCII (write them as "\xHH").
namespace resources {

struct DecodedText {
  std::vector<std::uint8_t> bytes;
  std::vector<Problem> problems;
};

DecodedText DecodeTextSource(std::string_view item, std::string_view source);

}  // namespace resources

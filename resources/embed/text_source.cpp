/*
 * Decodes a one-line text into bytes in a single left-to-right pass. Errors are collected with
 * their one-based source column and decoding continues, so the returned bytes may be incomplete
 * whenever problems is not empty.
 */
#include "resources/embed/text_source.h"

#include <string>

namespace resources {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

DecodedText DecodeTextSource(std::string_view item, std::string_view source) {
  DecodedText result;
  // The two-byte ending is tried first, since it also ends in a newline; removing that alone would
  // leave a carriage return to be reported.
  if (source.ends_with("\r\n")) {
    source.remove_suffix(2);
  } else if (source.ends_with('\n')) {
    source.remove_suffix(1);
  }
  auto report = [&](std::size_t at, std::string rule) {
    result.problems.push_back(
        {std::string(item), "source column " + std::to_string(at + 1), std::move(rule)});
  };
  for (std::size_t at = 0; at < source.size(); ++at) {
    const auto c = static_cast<unsigned char>(source[at]);
    if (c == '\n' || c == '\r') {
      report(at, "the text is one line; a line break may only end the file");
    } else if (c < 0x20 || c >= 0x7F) {
      report(at, "write bytes outside printable ASCII as \\xHH");
    } else if (c != '\\') {
      result.bytes.push_back(c);
    } else if (at + 1 < source.size() && source[at + 1] == '\\') {
      result.bytes.push_back('\\');
      ++at;
    } else if (at + 3 < source.size() && source[at + 1] == 'x' && HexValue(source[at + 2]) >= 0 &&
               HexValue(source[at + 3]) >= 0) {
      // For \xFA this gives 15 * 16 + 10 = 250; the skip of three plus the loop's own step passes
      // all four characters.
      result.bytes.push_back(
          static_cast<std::uint8_t>(HexValue(source[at + 2]) * 16 + HexValue(source[at + 3])));
      at += 3;
    } else {
      report(at, "a backslash starts \\xHH or \\\\");
    }
  }
  return result;
}

}  // namespace resources

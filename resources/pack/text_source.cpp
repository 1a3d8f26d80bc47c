/*
 * Walks a text once and turns each character or escape into one code page byte. What cannot be
 * turned adds a problem and no byte, and the walk goes on, so one run reports several mistakes.
 * With problems present, the bytes are therefore only the part that passed.
 */
#include "resources/pack/text_source.h"

#include <string>

#include "resources/pack/cp437.h"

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
  // The byte-order mark some editors put first is no character of the text.
  if (source.starts_with("\xEF\xBB\xBF")) source.remove_prefix(3);
  // The pair is tried first, or its carriage return would stay and be reported. Just one line end
  // goes: of two, the first is left and becomes a problem.
  if (source.ends_with("\r\n")) {
    source.remove_suffix(2);
  } else if (source.ends_with('\n')) {
    source.remove_suffix(1);
  }
  std::size_t column = 0;  // characters, not bytes: what an editor shows
  auto report = [&](std::string rule) {
    result.problems.push_back(
        {std::string(item), "source column " + std::to_string(column), std::move(rule)});
  };
  for (std::size_t at = 0; at < source.size(); ++at) {
    ++column;
    // Unsigned, since a signed char would make bytes from 0x80 up negative and they would miss the
    // UTF-8 branch.
    const auto c = static_cast<unsigned char>(source[at]);
    if (c == '\n' || c == '\r') {
      report("the text is one line; a line break may only end the file");
    } else if (c >= 0x80) {
      const Utf8Character character = DecodeUtf8(source.substr(at));
      if (character.length == 0) {
        report("the file is not UTF-8 here; write other bytes as \\xHH");
        continue;
      }
      // The loop itself steps over one byte, so only the rest of the sequence is added.
      at += character.length - 1;
      const std::optional<std::uint8_t> byte = UnicodeToCp437(character.value);
      if (byte) {
        result.bytes.push_back(*byte);
      } else {
        report("the character " + NameOfCharacter(character.value) +
               " is not in code page 437, the PC's character set");
      }
    } else if (c < 0x20 || c == 0x7F) {
      report("write control bytes as \\xHH");
    } else if (c != '\\') {
      result.bytes.push_back(c);
    } else if (at + 1 < source.size() && source[at + 1] == '\\') {
      result.bytes.push_back('\\');
      ++at;
    } else if (at + 3 < source.size() && source[at + 1] == 'x' && HexValue(source[at + 2]) >= 0 &&
               HexValue(source[at + 3]) >= 0) {
      // "\xFA" gives 15 * 16 + 10 = 250. An escape cut short, such as "\x4" at the end, goes to
      // the error below, and its "x4" is then read as plain text.
      result.bytes.push_back(
          static_cast<std::uint8_t>(HexValue(source[at + 2]) * 16 + HexValue(source[at + 3])));
      at += 3;
    } else {
      report("a backslash starts \\xHH or \\\\");
    }
  }
  return result;
}

}  // namespace resources

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Code page 437, the PC's character set, as Unicode: what each byte looks
// like on the text screen, the graphic glyphs of 0x01..0x1F and 0x7F
// included. Texts and art written as UTF-8 are mapped back through it.
namespace resources {

char32_t Cp437ToUnicode(std::uint8_t byte);

// The byte whose glyph is this character, if the code page has one.
std::optional<std::uint8_t> UnicodeToCp437(char32_t character);

struct Utf8Character {
  char32_t value = 0;
  std::size_t length = 0;  // 0: no well-formed UTF-8 sequence starts here
};

// The character the UTF-8 sequence at the start of `text` encodes.
Utf8Character DecodeUtf8(std::string_view text);

// How a problem names a character: "U+2603 (☃)".
std::string NameOfCharacter(char32_t character);

}  // namespace resources

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "resources/resources.h"

// The rules every built-in item must keep. Each check is a pure function of
// the item's bytes and returns what is wrong with it, empty when it is sound.
namespace resources {

using Bytes = std::span<const std::uint8_t>;

struct Problem {
  std::string item;      // the item's name, e.g. "CreditLine"
  std::string position;  // where, e.g. "character 38" or "row 3, column 0"
  std::string rule;      // what must hold there
};

// One line: "item: position: rule".
std::string Describe(const Problem& problem);

// A scroller message: `length` characters (1..255), each 0x20..0x7A.
std::vector<Problem> CheckScrollMessage(std::string_view item, Bytes text, std::size_t length);

// The credits screen's lines, each written after a two-character bullet.
std::vector<Problem> CheckCreditLine(Bytes text);
std::vector<Problem> CheckTitleLine(Bytes text);

// Records ascending within 11..164, none for 159, 153 of them, components 0..63.
std::vector<Problem> CheckScenePaletteTable(std::span<const PaletteRecord> records);

// The picture as pixel rows, top row first; each byte a DAC index, 0 transparent.
std::vector<Problem> CheckScenePicture(std::size_t width, std::size_t height, Bytes pixels,
                                       std::span<const PaletteRecord> palette);

// How a logo screen must end when written on a cleared 80 x 25 window.
struct LogoScreenShape {
  std::size_t size;         // bytes in the item
  std::size_t text_length;  // bytes up to and including the terminator; the rest are 0x00
  int end_column, end_row;  // where the cursor stands afterwards, from 1
  std::uint8_t end_attribute;
};

std::vector<Problem> CheckLogoScreen(std::string_view item, Bytes screen,
                                     const LogoScreenShape& shape);

// A module the music player accepts (the player's own reading of it), with
// every pattern its order list names inside the file.
std::vector<Problem> CheckSong(std::string_view item, Bytes module);

}  // namespace resources

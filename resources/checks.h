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
  std::string item;       // the item's name, e.g. "CreditLine"
  std::string position;   // where, e.g. "character 38" or "row 3, column 0"
  std::string rule;       // what must hold there
  std::string file = {};  // the file it came from, when it came from one
};

// One line: "item: position: rule" (a problem of no item is its rule alone).
std::string Describe(const Problem& problem);

// A scroller message: 1 to 255 characters, each 0x20..0x7E.
std::vector<Problem> CheckScrollMessage(std::string_view item, Bytes text);

// A line of the credits screen (CreditLine, TitleLine): written after a
// two-character bullet, it stays on its screen line and holds no byte the
// console would take as a command.
std::vector<Problem> CheckCreditsLine(std::string_view item, Bytes text);

// Records within 11..164, one for each entry at most, components 0..63.
std::vector<Problem> CheckScenePaletteTable(std::span<const PaletteRecord> records);

// The picture as pixel rows, top row first; each byte a DAC index, 0 transparent.
std::vector<Problem> CheckScenePicture(std::size_t width, std::size_t height, Bytes pixels,
                                       std::span<const PaletteRecord> palette);

// A colour-coded text that is well-formed and, written on a cleared 80 x 25
// window, draws there without a scroll; a character may stand in column 80
// above row 25, where the console's wrap is harmless, as the last of its line.
std::vector<Problem> CheckLogoScreen(std::string_view item, Bytes screen);

// A module the music player accepts (the player's own reading of it), with
// every pattern its order list names inside the file, and one that sounds:
// an instrument that is not empty, a note in a pattern it plays.
std::vector<Problem> CheckSong(std::string_view item, Bytes module);

}  // namespace resources

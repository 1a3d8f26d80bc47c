#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "resources/checks.h"

// ANSI art read as ANSI editors write it and as viewers draw it: code page 437
// text with SGR colours, cursor moves, CR LF line ends, a wrap after column 80
// and a SAUCE record at the end, set aside. Art saved as UTF-8 is mapped back
// to code page 437. Plain .BIN screens are character and attribute byte pairs,
// 80 cells a row. Either becomes the colour-coded text the logo scene draws.
namespace resources {

inline constexpr int kArtColumns = 80, kArtRows = 25;

struct Cell {
  std::uint8_t character = 0x20;
  std::uint8_t attribute = 0x07;  // background * 16 + foreground, as the text mode keeps it
  bool operator==(const Cell&) const = default;
};
using ArtRow = std::array<Cell, kArtColumns>;

struct Art {
  std::vector<ArtRow> rows;  // as many as the art reaches
  std::vector<Problem> problems;
};

Art ReadAnsiArt(std::string_view item, Bytes file);
Art ReadBinArt(std::string_view item, Bytes file);

struct ColourCoded {
  std::vector<std::uint8_t> text;  // terminator included
  std::vector<Problem> problems;
};

// The colour-coded text that draws these cells on a cleared window. Refuses
// what the text mode cannot show.
ColourCoded ToColourCoded(std::string_view item, const std::vector<ArtRow>& rows);

}  // namespace resources

#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "resources/checks.h"
#include "resources/pack/pack_files.h"
#include "resources/pack/png_source.h"
#include "resources/show_items.h"

// A content pack laid out as resources/ is: texts/, scene/, logos/, songs/,
// each item under its own file name, in the form resources/ holds or in its
// source form, converted here (a logo as ANSI art, .ans, or an 80-column .bin
// screen; the picture as any PNG, its palette made from it). Every item is
// checked by the rules the show relies on; what the pack leaves out is ours.
namespace resources {

struct ItemOrigin {
  std::string item;       // "LogoScreenA"
  std::string file;       // its file in the pack, empty when it is ours
  std::string converted;  // what it was converted from, empty when taken as it is
};

struct PackItems {
  ShowItems items;
  std::vector<ItemOrigin> origins;  // one for each item, in the show's order
  std::vector<Problem> problems;    // the pack's and every item's, each naming its file
};

// How the picture's PNG becomes pixels: libpng in the program, the
// browser's own decoder on the page.
struct PngDecoding {
  std::function<DecodedPicture(const PackFile&)> indexed;
  std::function<DecodedRgba(const PackFile&)> rgba;
};

// `ours` fills what the pack leaves out; without it every item must be there.
PackItems ReadPackItems(const PackFiles& pack, const ShowItems* ours, const PngDecoding& png);
// The same with libpng.
PackItems ReadPackItems(const PackFiles& pack, const ShowItems* ours);

// The name inside a pack of a file given by its name alone (dropped on the
// page): in its item's folder when the name is an item's, else as it is.
std::string PackNameOf(std::string_view file_name);

}  // namespace resources

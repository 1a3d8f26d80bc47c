#pragma once

#include <string_view>
#include <vector>

#include "resources/checks.h"
#include "resources/resources.h"

// The palette table as text: one record per line, four decimal numbers
// "index R G B"; "#" starts a comment, blank lines are ignored.
namespace resources {

struct DecodedPalette {
  std::vector<PaletteRecord> records;
  std::vector<Problem> problems;
};

DecodedPalette DecodePaletteSource(std::string_view source);

}  // namespace resources

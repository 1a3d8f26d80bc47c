#pragma once

#include <cstdint>
#include <vector>

#include "resources/resources.h"

namespace resources {

// Every built-in item as the checks passed it, ready to be written out.
struct ShowItems {
  std::vector<std::uint8_t> messages[3];
  std::vector<std::uint8_t> credit_line, title_line;
  std::vector<std::uint8_t> picture;  // 91 rows of 136
  std::vector<PaletteRecord> palette;
  std::vector<std::uint8_t> logo_a, logo_b;
  std::vector<std::uint8_t> song_one, song_two;
};

}  // namespace resources

/*
 * Splits the text into lines and turns each into a palette record or a problem, so a bad line does
 * not stop the ones after it. Repeated indices are kept in the order they come.
 */
#include "resources/pack/palette_source.h"

#include <charconv>
#include <string>

namespace resources {

DecodedPalette DecodePaletteSource(std::string_view source) {
  DecodedPalette result;
  std::size_t line_number = 0;
  while (!source.empty()) {
    ++line_number;
    const std::size_t line_end = source.find('\n');
    std::string_view line = source.substr(0, line_end);
    // A last line without a newline gives npos; the source is then emptied, which ends the loop.
    source.remove_prefix(line_end == std::string_view::npos ? source.size() : line_end + 1);
    line = line.substr(0, line.find('#'));

    unsigned values[4];
    int count = 0;
    bool bad = false;
    const char* at = line.data();
    const char* const end = line.data() + line.size();
    while (at != end) {
      if (*at == ' ' || *at == '\t' || *at == '\r') {
        ++at;
        continue;
      }
      unsigned value = 0;
      const auto [next, error] = std::from_chars(at, end, value);
      // The count is tested before the value is stored, so a fifth number cannot write past the
      // array. A minus sign fails in from_chars, and in "12x" the x fails on the next round.
      if (error != std::errc() || value > 255 || count == 4) {
        bad = true;
        break;
      }
      values[count++] = value;
      at = next;
    }
    if (count == 0 && !bad) continue;
    if (bad || count != 4) {
      result.problems.push_back({"ScenePaletteTable", "source line " + std::to_string(line_number),
                                 "a record is four numbers 0..255: index R G B"});
      continue;
    }
    result.records.push_back(
        {static_cast<std::uint8_t>(values[0]), static_cast<std::uint8_t>(values[1]),
         static_cast<std::uint8_t>(values[2]), static_cast<std::uint8_t>(values[3])});
  }
  return result;
}

}  // namespace resources

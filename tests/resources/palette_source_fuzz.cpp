#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "resources/checks.h"
#include "resources/pack/palette_source.h"

// Any bytes as the palette table's source file, and any bytes as records:
// the table written out one record a line, between comments, blank lines and
// stray spacing, must read back as exactly those records.
namespace {

void ExpectRoundTrip(const std::uint8_t* data, std::size_t size) {
  static const char* const kSpacing[] = {" ", "\t", "  ", " \t"};
  std::vector<resources::PaletteRecord> records;
  std::string source = "# index R G B\n";
  for (std::size_t at = 0; at + 4 <= size; at += 4) {
    records.push_back({data[at], data[at + 1], data[at + 2], data[at + 3]});
    const char* gap = kSpacing[data[at] % 4];
    source += (data[at + 1] % 2 ? "\n" : "") + std::string(data[at + 2] % 3 ? "" : gap);
    for (int i = 0; i < 4; ++i) source += std::to_string(data[at + i]) + (i < 3 ? gap : "");
    source += data[at + 3] % 5 ? "\n" : " # note\r\n";
  }
  const resources::DecodedPalette decoded = resources::DecodePaletteSource(source);
  if (!decoded.problems.empty() || decoded.records.size() != records.size()) std::abort();
  for (std::size_t k = 0; k < records.size(); ++k) {
    const resources::PaletteRecord &a = decoded.records[k], &b = records[k];
    if (a.index != b.index || a.r != b.r || a.g != b.g || a.b != b.b) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ExpectRoundTrip(data, size);
  const resources::DecodedPalette decoded =
      resources::DecodePaletteSource(std::string_view(reinterpret_cast<const char*>(data), size));
  resources::CheckScenePaletteTable(decoded.records);
  return 0;
}

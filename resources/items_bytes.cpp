/*
 * Flattens a ShowItems into length-prefixed byte runs and rebuilds it, with both directions
 * walking the same hand-written item list, so a change to one list's order must be made in the
 * other.
 */
#include "resources/items_bytes.h"

#include <cstring>

namespace resources {

// Palette records are copied as raw memory in four-byte steps, so another record size must stop
// the build.
static_assert(sizeof(PaletteRecord) == 4);

std::vector<std::uint8_t> ItemsToBytes(const ShowItems& items) {
  std::vector<std::uint8_t> palette(items.palette.size() * 4);
  // An empty vector's data() may be null, which memcpy does not allow even for zero bytes.
  if (!palette.empty()) std::memcpy(palette.data(), items.palette.data(), palette.size());
  std::vector<std::uint8_t> out;
  for (const auto* item :
       {&items.messages[0], &items.messages[1], &items.messages[2], &items.credit_line,
        &items.title_line, &items.picture, const_cast<const std::vector<std::uint8_t>*>(&palette),
        &items.logo_a, &items.logo_b, &items.song_one, &items.song_two}) {
    for (int shift = 0; shift < 32; shift += 8) {
      out.push_back(static_cast<std::uint8_t>(item->size() >> shift));
    }
    out.insert(out.end(), item->begin(), item->end());
  }
  return out;
}

// Items are filled as they are read, so a false return can leave `items` partly overwritten.
bool ItemsFromBytes(Bytes bytes, ShowItems& items) {
  std::vector<std::uint8_t> palette;
  for (auto* item : {&items.messages[0], &items.messages[1], &items.messages[2], &items.credit_line,
                     &items.title_line, &items.picture, &palette, &items.logo_a, &items.logo_b,
                     &items.song_one, &items.song_two}) {
    if (bytes.size() < 4) return false;
    // Low byte first: 70 02 00 00 gives 0x270, or 624.
    const std::size_t length = std::size_t{bytes[0]} | std::size_t{bytes[1]} << 8 |
                               std::size_t{bytes[2]} << 16 | std::size_t{bytes[3]} << 24;
    bytes = bytes.subspan(4);
    if (length > bytes.size()) return false;
    item->assign(bytes.data(), bytes.data() + length);
    bytes = bytes.subspan(length);
  }
  // Leftover bytes or a partial palette record also mean failure.
  if (!bytes.empty() || palette.size() % 4 != 0) return false;
  const auto* records = reinterpret_cast<const PaletteRecord*>(palette.data());
  items.palette.assign(records, records + palette.size() / 4);
  return true;
}

}  // namespace resources

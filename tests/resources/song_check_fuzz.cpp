#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "resources/checks.h"
#include "resources/item_shapes.h"

// Any bytes as a song module, checked against the shape it has itself, so
// that every rule of the layout is reached, and against a built-in song's:
// no read outside the module, however short or malformed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kInstrumentBytes = 12, kOrderOffset = 1536, kOrderBytes = 51;
  const resources::Bytes module(data, size);
  std::vector<std::uint8_t> order;
  std::size_t instruments = 0;
  if (size >= kOrderOffset + kOrderBytes) {
    const auto list = module.subspan(kOrderOffset, kOrderBytes);
    order.assign(list.begin(), std::find(list.begin(), list.end(), std::uint8_t{0xFF}));
    for (std::size_t at = 0; at < kOrderOffset; at += kInstrumentBytes) {
      const auto record = module.subspan(at, kInstrumentBytes);
      instruments += std::any_of(record.begin(), record.end(), [](std::uint8_t b) { return b; });
    }
  }
  resources::CheckSong("S", module, {size, order, instruments});
  resources::CheckSong("S", module, resources::kSongTwoShape);
  return 0;
}

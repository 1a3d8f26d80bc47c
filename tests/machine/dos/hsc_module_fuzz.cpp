#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <variant>

#include "machine/dos/hsc_module.h"
#include "machine/dos/music_player.h"
#include "machine/dos/runtime_state.h"
#include "machine/hardware/clock.h"
#include "machine/hardware/pc.h"

// Any bytes as a song module. The module is held in a buffer that ends where
// its own order list says the module ends, so that any read past that is a
// read past the buffer. A module the reader accepts must then load into the
// HSC player, play, fade and stop.
namespace {

using namespace machine;

// Where the module ends if its order list is sound: after the highest
// pattern it names. An unsound list is refused from the list alone.
std::size_t ModuleLength(const std::uint8_t* order) {
  const std::uint8_t* end = std::find(order, order + kHscOrderBytes, kHscOrderEnd);
  if (end == order || end == order + kHscOrderBytes) return kHscPatternOffset;
  const std::uint8_t highest = *std::max_element(order, end);
  if (highest >= kHscMaxPatterns) return kHscPatternOffset;
  return kHscPatternOffset + (highest + 1u) * kHscPatternBytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Pc pc{Pc::TimeBase::kVirtual};
  static PcScope scope{pc};

  std::uint8_t order[kHscOrderBytes] = {};
  if (size > kHscOrderOffset) {
    std::memcpy(order, data + kHscOrderOffset, std::min(size - kHscOrderOffset, kHscOrderBytes));
  }
  const std::size_t length = ModuleLength(order);
  const auto module = std::make_unique<std::uint8_t[]>(length);
  std::memcpy(module.get(), data, std::min(size, length));
  std::fill(module.get() + std::min(size, length), module.get() + length, 0);

  const auto read = ReadHscModule(module.get());
  if (std::holds_alternative<HscFault>(read)) return 0;
  if (std::get<HscModule>(read).size != length) std::abort();

  StartSong(module.get());
  if (!machine::RuntimeOf(pc).music.Playing()) std::abort();
  pc.SleepFor(kNanosPerSecond);
  FadeOutSong();
  pc.SleepFor(kNanosPerSecond / 2);
  StopSong();
  if (machine::RuntimeOf(pc).music.Playing()) std::abort();
  return 0;
}

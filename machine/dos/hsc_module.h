#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <variant>

// The HSC-Tracker module layout and the rules a module must keep for the
// player to play it safely. The player's loader and the build's song check
// both read modules through ReadHscModule, so the build refuses exactly the
// modules the player would refuse.
namespace machine {

// 128 instruments, an order list, then the patterns it names.
inline constexpr std::size_t kHscInstrumentBytes = 12;
inline constexpr std::size_t kHscInstruments = 128;
inline constexpr std::size_t kHscOrderOffset = kHscInstruments * kHscInstrumentBytes;  // 1,536
inline constexpr std::size_t kHscOrderBytes = 51;
inline constexpr std::size_t kHscPatternOffset = kHscOrderOffset + kHscOrderBytes;  // 1,587
inline constexpr std::size_t kHscRows = 64;
inline constexpr std::size_t kHscChannels = 9;
inline constexpr std::size_t kHscPatternBytes = kHscRows * kHscChannels * 2;  // 1,152
// The player keeps room for patterns 0..49.
inline constexpr std::size_t kHscMaxPatterns = 50;
inline constexpr std::uint8_t kHscOrderEnd = 0xFF;
// A pattern cell's note byte with this bit set makes its effect byte an
// instrument number.
inline constexpr std::uint8_t kHscInstrumentCell = 0x80;

// A module as far as the player reads it.
struct HscModule {
  const std::uint8_t* bytes = nullptr;
  std::size_t patterns = 0;
  // Instruments, order list and patterns; anything after them is never read.
  std::size_t size = 0;
};

// What keeps a module from being played: the offset of the byte at fault,
// counted from the module's first byte, and the rule it breaks.
struct HscFault {
  std::size_t offset = 0;
  std::string rule;
};

// "offset N: rule".
std::string Describe(const HscFault& fault);

inline constexpr std::size_t kHscUnbounded = std::numeric_limits<std::size_t>::max();

// Reads a module from the address of its first byte: the order list tells how
// many patterns follow. `available` is how many bytes lie there when that is
// known (a file); the player, given only the address, reads as far as the
// order list says. A module that could not be played safely is refused.
std::variant<HscModule, HscFault> ReadHscModule(const std::uint8_t* module,
                                                std::size_t available = kHscUnbounded);

}  // namespace machine

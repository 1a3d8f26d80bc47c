#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

namespace machine {

// The HSC-Tracker module layout: 128 instruments, an order list, then the
// patterns it names.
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

// A module as far as the player reads it.
struct HscModule {
  const std::uint8_t* bytes = nullptr;
  std::size_t patterns = 0;
  // Instruments, order list and patterns; the byte after them is never read.
  std::size_t size = 0;
};

// Reads a module given only by the address of its first byte: the order list
// tells how many patterns follow. A module the player could not play safely
// is refused with a one-line reason.
std::variant<HscModule, std::string> ReadHscModule(const std::uint8_t* module);

}  // namespace machine

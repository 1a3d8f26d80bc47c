/*
 * Checks a song's raw bytes in three passes: the order list up to its end byte, the order bytes
 * after it, then the cells of each pattern in use. The result is either the module, with its
 * pattern count taken from the highest order entry, or a message about the first fault found.
 */
#include "machine/hsc_module.h"

#include <algorithm>
#include <cstdio>

namespace machine {
namespace {

std::string Hex(std::uint8_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

constexpr std::uint8_t kInstrumentCell =
    0x80;  // note byte flag: the effect byte names an instrument

}  // namespace

// No length is passed, so the caller must make sure the buffer covers the order list and every
// pattern up to the highest one named.
std::variant<HscModule, std::string> ReadHscModule(const std::uint8_t* module) {
  const std::uint8_t* order = module + kHscOrderOffset;
  const std::uint8_t* end = std::find(order, order + kHscOrderBytes, kHscOrderEnd);
  if (end == order + kHscOrderBytes) return std::string("the order list has no end byte 0xFF");
  if (end == order) return std::string("the order list is empty");

  std::size_t highest = 0;
  for (const std::uint8_t* entry = order; entry != end; ++entry) {
    if (*entry >= kHscMaxPatterns) {
      return "order entry " + std::to_string(entry - order) + " is " + Hex(*entry) +
             "; patterns are numbered 0 to " + std::to_string(kHscMaxPatterns - 1);
    }
    highest = std::max<std::size_t>(highest, *entry);
  }
  // Patterns are counted from 0, so a highest entry of 4 means 5 patterns, and the size runs to
  // the end of the fifth.
  HscModule song{module, highest + 1, kHscPatternOffset + (highest + 1) * kHscPatternBytes};

  // Position jumps can land past the end byte, so what lies there must be
  // playable too.
  for (const std::uint8_t* entry = end + 1; entry != order + kHscOrderBytes; ++entry) {
    // Bytes here cannot raise the count: with 5 patterns, a 5 is refused.
    if (*entry != kHscOrderEnd && *entry >= song.patterns) {
      return "order byte " + std::to_string(entry - order) + " after the end is " + Hex(*entry) +
             "; only 0xFF or one of the module's " + std::to_string(song.patterns) +
             " patterns may stand there";
    }
  }

  for (std::size_t p = 0; p < song.patterns; ++p) {
    const std::uint8_t* cell = module + kHscPatternOffset + p * kHscPatternBytes;
    for (std::size_t k = 0; k < kHscRows * kHscChannels; ++k, cell += 2) {
      // Without the flag the second byte is an effect, and its value is not checked.
      if ((cell[0] & kInstrumentCell) && cell[1] >= kHscInstruments) {
        return "pattern " + std::to_string(p) + ", row " + std::to_string(k / kHscChannels) +
               ", channel " + std::to_string(k % kHscChannels) + " selects instrument " +
               std::to_string(cell[1]) + "; there are " + std::to_string(kHscInstruments);
      }
    }
  }
  return song;
}

}  // namespace machine

/*
 * Checks a module in stages, each making the next one's reads possible: the fixed-size head, the
 * order list, the total size the list implies, then the pattern cells. The first broken rule ends
 * the check and comes back as an HscFault; otherwise the result is an HscModule that points into
 * the caller's bytes, which must outlive it.
 */
#include "machine/dos/hsc_module.h"

#include <algorithm>
#include <cstdio>

namespace machine {
namespace {

std::string Hex(std::uint8_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

std::string Count(std::size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string Describe(const HscFault& fault) {
  return "offset " + std::to_string(fault.offset) + ": " + fault.rule;
}

std::variant<HscModule, HscFault> ReadHscModule(const std::uint8_t* module, std::size_t available) {
  if (available < kHscPatternOffset) {
    return HscFault{available, "the module ends before its order list does, at offset " +
                                   std::to_string(kHscPatternOffset)};
  }
  const std::uint8_t* order = module + kHscOrderOffset;
  // The search stops after 51 bytes, so a missing end byte can't lead it into the patterns.
  const std::uint8_t* end = std::find(order, order + kHscOrderBytes, kHscOrderEnd);
  if (end == order + kHscOrderBytes) {
    return HscFault{kHscOrderOffset, "the order list has no end byte 0xFF"};
  }
  if (end == order) return HscFault{kHscOrderOffset, "the order list is empty"};

  std::size_t highest = 0;
  for (const std::uint8_t* entry = order; entry != end; ++entry) {
    if (*entry >= kHscMaxPatterns) {
      return HscFault{kHscOrderOffset + (entry - order),
                      "order entry " + std::to_string(entry - order) + " is " + Hex(*entry) +
                          "; patterns are numbered 0 to " + std::to_string(kHscMaxPatterns - 1)};
    }
    highest = std::max<std::size_t>(highest, *entry);
  }
  // The highest number counts, not the length of the list: orders 0, 2, 1, 2 need 3 patterns and
  // 1,587 + 3 * 1,152 = 5,043 bytes.
  HscModule song{module, highest + 1, kHscPatternOffset + (highest + 1) * kHscPatternBytes};

  // Position jumps can land past the end byte, so what lies there must be
  // playable too.
  for (const std::uint8_t* entry = end + 1; entry != order + kHscOrderBytes; ++entry) {
    if (*entry != kHscOrderEnd && *entry >= song.patterns) {
      return HscFault{kHscOrderOffset + (entry - order),
                      "order byte " + std::to_string(entry - order) + " after the end is " +
                          Hex(*entry) + "; only 0xFF or one of the module's " +
                          Count(song.patterns, "pattern", "patterns") + " may stand there"};
    }
  }

  // This must precede the cell scan, which reads up to song.size. With the default kHscUnbounded
  // it always passes, and the order list alone sets the extent.
  if (available < song.size) {
    return HscFault{available, "the order list names pattern " + std::to_string(highest) +
                                   ", but the module holds " +
                                   Count((available - kHscPatternOffset) / kHscPatternBytes,
                                         "whole pattern", "whole patterns") +
                                   "; it needs " + std::to_string(song.size) + " bytes"};
  }

  for (std::size_t p = 0; p < song.patterns; ++p) {
    const std::size_t start = kHscPatternOffset + p * kHscPatternBytes;
    const std::uint8_t* cell = module + start;
    for (std::size_t k = 0; k < kHscRows * kHscChannels; ++k, cell += 2) {
      // A cell is a note byte and an effect byte. The effect byte is limited to 0..127 only when
      // the note byte has bit 7 set. Cells run channel by channel within a row, so k = 100 is row
      // 11, channel 1.
      if ((cell[0] & kHscInstrumentCell) && cell[1] >= kHscInstruments) {
        return HscFault{start + 2 * k + 1, "pattern " + std::to_string(p) + ", row " +
                                               std::to_string(k / kHscChannels) + ", channel " +
                                               std::to_string(k % kHscChannels) +
                                               " selects instrument " + std::to_string(cell[1]) +
                                               "; there are " + std::to_string(kHscInstruments)};
      }
    }
  }
  return song;
}

}  // namespace machine

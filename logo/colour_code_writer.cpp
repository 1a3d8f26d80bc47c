#include "logo/colour_code_writer.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "machine/dos/console.h"

namespace logo {
namespace {

constexpr std::uint8_t kLineBreak = 0x0D;
constexpr std::uint8_t kSkipped = 0x0A;
constexpr std::uint8_t kColourCode = 0x40;
constexpr std::uint8_t kTerminator = 0xFF;

// "0"-"9" and "A"-"F" only; every other byte leaves its half of the
// attribute alone.
std::optional<std::uint8_t> DigitValue(std::uint8_t b) {
  if (b >= '0' && b <= '9') return static_cast<std::uint8_t>(b - '0');
  if (b >= 'A' && b <= 'F') return static_cast<std::uint8_t>(b - 'A' + 10);
  return std::nullopt;
}

}  // namespace

void WriteColourCoded(std::span<const std::uint8_t> text) {
  machine::ClearTextScreen();
  machine::PlaceCursor(1, 1);
  // In a well-formed text the first 0xFF stands where a token begins, so
  // ending there changes nothing; in any other text it keeps the reading
  // inside what the maintainer meant as the text.
  text = text.first(std::find(text.begin(), text.end(), kTerminator) - text.begin());
  // The line the last line break went to. It knows nothing of the console's
  // wraps and wraps itself at 256, as the 8-bit counter it is.
  std::uint8_t LineCounter = 1;
  std::size_t position = 0;
  while (position < text.size()) {
    const std::uint8_t b = text[position];
    if (b == kLineBreak) {
      ++LineCounter;
      machine::PlaceCursor(1, LineCounter);
      ++position;
      continue;
    }
    if (b == kColourCode) {
      if (++position == text.size()) return;
      if (auto v = DigitValue(text[position])) machine::SetBackground(*v);
      if (++position == text.size()) return;
      if (auto v = DigitValue(text[position])) machine::SetForeground(*v);
      if (++position == text.size()) return;
    }
    // After a code this is its character slot: a CR or "@" here is written.
    const std::uint8_t s = text[position];
    if (s != kSkipped) machine::PutChar(s);
    ++position;
  }
}

}  // namespace logo

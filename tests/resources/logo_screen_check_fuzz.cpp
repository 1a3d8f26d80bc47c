#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "logo/colour_code_writer.h"
#include "machine/dos/console.h"
#include "machine/hardware/display_adapter.h"
#include "machine/hardware/pc.h"
#include "resources/checks.h"

// Any bytes as a logo screen, checked against what the colour-code writer
// really does with them: a screen the check accepts draws each character at
// its line and column, as on a console that never wraps nor scrolls. A
// character in column 80 may wrap the console's cursor, but only where
// nothing follows on its line, so the wrap changes nothing.
namespace {

constexpr std::uint8_t kCr = 0x0D, kLf = 0x0A, kCode = 0x40, kEnd = 0xFF;

// What the screen's characters are by their lines and columns alone.
void Expected(const std::uint8_t* text, std::size_t size, std::uint8_t (&cells)[25][80]) {
  int line = 1, column = 1;
  for (std::size_t at = 0; at < size && text[at] != kEnd;) {
    if (text[at] == kCr) {
      ++line;
      column = 1;
      ++at;
      continue;
    }
    if (text[at] == kCode) at += 3;
    const std::uint8_t slot = text[at++];
    if (slot == kCr) {
      column = 1;
    } else if (slot != kLf) {
      if (line > 25 || column > 80) std::abort();  // the check let a wrap through
      cells[line - 1][column - 1] = slot;
      ++column;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static machine::Pc pc{machine::Pc::TimeBase::kVirtual};
  static machine::PcScope scope{pc};
  const resources::Bytes screen(data, size);
  if (!resources::CheckLogoScreen("L", screen).empty()) return 0;

  std::uint8_t cells[25][80];
  for (auto& row : cells) std::fill(std::begin(row), std::end(row), 0x20);
  Expected(data, size, cells);
  machine::SetVideoMode(3);
  machine::SetBackground(7);
  machine::SetForeground(15);
  logo::WriteColourCoded(screen);
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      if (machine::TextMemory()[row * 160 + column * 2] != cells[row][column]) std::abort();
    }
  }
  return 0;
}

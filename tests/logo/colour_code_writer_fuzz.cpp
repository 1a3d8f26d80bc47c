#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "logo/colour_code_writer.h"
#include "machine/dos/console.h"
#include "machine/hardware/display_adapter.h"
#include "machine/hardware/pc.h"

// Any bytes as a logo text. The sanitizers catch a read past the buffer; the
// checks here catch a read past the first 0xFF, drawing outside the window
// and a cursor that leaves it.
namespace {

constexpr std::size_t kWindowBytes = 80 * 25 * 2;

struct Drawn {
  std::array<std::uint8_t, kWindowBytes> window;
  std::uint8_t column, row, attribute;
  bool operator==(const Drawn&) const = default;
};

Drawn Draw(std::span<const std::uint8_t> text) {
  machine::SetVideoMode(3);
  machine::SetBackground(1);
  machine::SetForeground(7);
  logo::WriteColourCoded(text);
  const std::uint8_t* memory = machine::TextMemory();
  for (std::size_t i = kWindowBytes; i < machine::kTextMemorySize; i += 2) {
    if (memory[i] != 0x20 || memory[i + 1] != 0x07) std::abort();
  }
  Drawn d;
  std::memcpy(d.window.data(), memory, kWindowBytes);
  d.column = machine::CursorColumn();
  d.row = machine::CursorRow();
  d.attribute = machine::CurrentAttribute();
  if (d.column < 1 || d.column > 80 || d.row < 1 || d.row > 25) std::abort();
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static machine::Pc pc{machine::Pc::TimeBase::kVirtual};
  static machine::PcScope scope{pc};
  const std::span<const std::uint8_t> text(data, size);
  const Drawn whole = Draw(text);
  const auto terminator = std::find(text.begin(), text.end(), std::uint8_t{0xFF});
  if (terminator != text.end()) {
    const std::size_t through_terminator = static_cast<std::size_t>(terminator - text.begin()) + 1;
    if (!(Draw(text.first(through_terminator)) == whole)) std::abort();
  }
  return 0;
}

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "logo/colour_code_writer.h"
#include "machine/console.h"
#include "machine/display_adapter.h"
#include "machine/pc.h"
#include "resources/checks.h"

// Any bytes as a logo screen, checked against what the colour-code writer
// really does with them: a screen the check accepts never makes the writer
// reach column 80, so that column keeps the blanks of the clear.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static machine::Pc pc{machine::Pc::TimeBase::kVirtual};
  static machine::PcScope scope{pc};
  const resources::Bytes screen(data, size);
  if (!resources::CheckLogoScreen("L", screen).empty()) return 0;

  constexpr std::uint8_t kEntry = 0x7F;
  machine::SetVideoMode(3);
  machine::SetBackground(7);
  machine::SetForeground(15);
  logo::WriteColourCoded(screen);
  for (int row = 0; row < 25; ++row) {
    const std::uint8_t* cell = machine::TextMemory() + row * 160 + 79 * 2;
    if (cell[0] != 0x20 || cell[1] != kEntry) std::abort();
  }
  return 0;
}

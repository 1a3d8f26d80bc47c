#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "logo/colour_code_writer.h"
#include "machine/console.h"
#include "machine/display_adapter.h"
#include "machine/pc.h"
#include "resources/checks.h"

// Any bytes as a logo screen, checked against what the colour-code writer
// really does with them. The check follows the writer's cursor itself; asked
// whether the text ends where the writer leaves the cursor, it must agree
// whenever it finds the text well-formed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static machine::Pc pc{machine::Pc::TimeBase::kVirtual};
  static machine::PcScope scope{pc};
  const resources::Bytes screen(data, size);

  machine::SetVideoMode(3);
  machine::SetBackground(0);
  machine::SetForeground(7);
  logo::WriteColourCoded(screen);
  const auto terminator = std::find(screen.begin(), screen.end(), std::uint8_t{0xFF});
  const resources::LogoScreenShape truth{
      size, static_cast<std::size_t>(terminator - screen.begin()) + 1, machine::CursorColumn(),
      machine::CursorRow(), machine::CurrentAttribute()};

  const std::vector<resources::Problem> problems = resources::CheckLogoScreen("L", screen, truth);
  const bool well_formed = std::all_of(problems.begin(), problems.end(),
                                       [](const auto& p) { return p.position == "end of text"; });
  if (!well_formed) return 0;
  for (const resources::Problem& p : problems) {
    // The one end-of-text finding that is not about the writer's cursor.
    if (!p.rule.starts_with("no colour code")) std::abort();
  }
  return 0;
}

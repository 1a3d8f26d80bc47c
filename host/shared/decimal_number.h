#pragma once

#include <optional>
#include <string_view>

namespace host {

// The number `text` writes in decimal, digits with at most one point among
// them ("12.5", "12.", ".5"), as the nearest double (ties to even); nullopt
// for any other text. Without a C library's strtod, which would make the
// page's module larger. A number of 10^15 or more, far past any run, comes
// back as infinity.
std::optional<double> ParseDecimal(std::string_view text);

}  // namespace host

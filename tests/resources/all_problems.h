#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "resources/checks.h"

namespace resources {

using ByteVector = std::vector<std::uint8_t>;

// Every problem's message, a line each, as the resource step prints them.
inline std::string AllOf(const std::vector<Problem>& problems) {
  std::string text;
  for (const Problem& p : problems) text += Describe(p) + "\n";
  return text;
}

}  // namespace resources

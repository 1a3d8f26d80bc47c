#pragma once

#include <cstddef>
#include <cstdint>

#include "resources/checks.h"
#include "resources/resources.h"

// What the show's own items must look like beyond the general rules: the
// lengths, sizes and end states that the scenes' timing and drawing rely on.
namespace resources {

inline constexpr std::size_t kScrollMessageLengths[3] = {200, 223, 214};

// LogoScreenA leaves attribute 0x08, which the clear before LogoScreenB uses.
inline constexpr LogoScreenShape kLogoScreenAShape{kLogoScreenASize, kLogoScreenASize - 1, 1, 24,
                                                   0x08};
inline constexpr LogoScreenShape kLogoScreenBShape{kLogoScreenBSize, kLogoScreenBSize, 5, 21, 0x0B};

}  // namespace resources

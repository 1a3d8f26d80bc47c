// std::from_chars for a double in fixed notation, for a C++ library that has
// it only for integers. Reads the longest run of digits with at most one
// point, as the standard one does. Up to 15 significant digits it converts
// correctly rounded (the digits as an integer, exact in a double, divided by
// an exact power of ten); further digits of a fraction are left out. A
// key script's seconds have at most 15 (ten days to the nanosecond), and
// the page does without the C library's strtod, which costs 14 KB.
#pragma once

#include <charconv>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 200000
#include <cstdint>
#include <system_error>

namespace std {

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format) {
  constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  constexpr int kLargest = 22;
  const char* p = first;
  bool digits = false, point = false;
  std::uint64_t kept = 0;
  int fraction = 0, dropped = 0;  // digits after the point kept; before it, not kept
  for (; p != last; ++p) {
    if (*p >= '0' && *p <= '9') {
      digits = true;
      if (kept < 100'000'000'000'000u) {
        kept = kept * 10 + static_cast<std::uint64_t>(*p - '0');
        fraction += point;
      } else if (!point) {
        ++dropped;
      }
    } else if (*p == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return {first, errc::invalid_argument};
  value = static_cast<double>(kept);
  for (; dropped > 0; dropped -= kLargest)
    value *= kPowers[dropped < kLargest ? dropped : kLargest];
  for (; fraction > 0; fraction -= kLargest) {
    value /= kPowers[fraction < kLargest ? fraction : kLargest];
  }
  return {p, errc()};
}

}  // namespace std

#endif

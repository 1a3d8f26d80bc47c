// std::from_chars for a double in fixed notation, for a C++ library that has
// it only for integers. Reads the longest run of digits with at most one
// point, as the standard one does, and converts it correctly rounded.
#pragma once

#include <charconv>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 200000
#include <cstdlib>
#include <string>
#include <system_error>

namespace std {

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format) {
  const char* p = first;
  bool digits = false, point = false;
  for (; p != last; ++p) {
    if (*p >= '0' && *p <= '9') {
      digits = true;
    } else if (*p == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return {first, errc::invalid_argument};
  value = strtod(string(first, p).c_str(), nullptr);
  return {p, errc()};
}

}  // namespace std

#endif

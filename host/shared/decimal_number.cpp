#include "host/shared/decimal_number.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

namespace host {
namespace {

// No halfway point between two doubles has more significant digits than
// 767, so digits past these many decide nothing but whether the number lies
// above the digits kept.
constexpr std::size_t kKeptDigits = 800;
// Below 10^-330 every number rounds to zero.
constexpr std::size_t kZeroAfter = 330;

// A natural number, 32 bits to a limb, lowest first: just what comparing a
// decimal number with a halfway point exactly takes. The largest is a
// halfway point below 2^1127 times 10^1131, under 4,900 bits.
class Natural {
 public:
  explicit Natural(std::uint64_t n) {
    for (; n != 0; n >>= 32) limbs_[size_++] = static_cast<std::uint32_t>(n);
  }

  void MultiplyAdd(std::uint32_t factor, std::uint32_t add) {
    std::uint64_t carry = add;
    for (std::size_t i = 0; i < size_; ++i) {
      carry += std::uint64_t{limbs_[i]} * factor;
      limbs_[i] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    if (carry != 0) limbs_[size_++] = static_cast<std::uint32_t>(carry);
  }

  void MultiplyByPowerOfTen(std::size_t power) {
    for (; power >= 9; power -= 9) MultiplyAdd(1'000'000'000, 0);
    for (; power > 0; --power) MultiplyAdd(10, 0);
  }

  void ShiftLeft(int bits) {
    for (; bits > 31; bits -= 31) MultiplyAdd(std::uint32_t{1} << 31, 0);
    MultiplyAdd(std::uint32_t{1} << bits, 0);
  }

  friend int Compare(const Natural& a, const Natural& b) {
    if (a.size_ != b.size_) return a.size_ < b.size_ ? -1 : 1;
    for (std::size_t i = a.size_; i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

 private:
  std::array<std::uint32_t, 160> limbs_{};  // zero from size_ up
  std::size_t size_ = 0;
};

// The point halfway between the double of 0 up to 2^53 with these bits
// and the next one up, times 2^1076: (2m + 1) 2^(e - 1) for the double m 2^e,
// across a change of exponent too.
Natural Halfway(std::uint64_t bits) {
  const auto exponent = static_cast<int>(bits >> 52);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const std::uint64_t mantissa = exponent == 0 ? fraction : fraction | std::uint64_t{1} << 52;
  Natural halfway(2 * mantissa + 1);
  halfway.ShiftLeft(std::max(exponent, 1));
  return halfway;
}

}  // namespace

std::optional<double> ParseDecimal(std::string_view text) {
  Natural kept(0);
  std::uint64_t first_digits = 0;  // the first 19 for a first guess
  std::size_t count = 0, scale = 0, guess_scale = 0, whole_digits = 0, zeros = 0;
  bool point = false, any = false;
  bool beyond = false;  // a digit past those kept is not zero
  for (char c : text) {
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    any = true;
    if (count == 0 && c == '0') {
      scale += point;
      continue;
    }
    if (count == 0) zeros = scale;
    whole_digits += !point;
    if (count == kKeptDigits) {
      beyond |= c != '0';
      continue;
    }
    const auto digit = static_cast<std::uint32_t>(c - '0');
    kept.MultiplyAdd(10, digit);
    scale += point;
    if (count < 19) {
      first_digits = first_digits * 10 + digit;
      guess_scale = scale;
    }
    ++count;
  }
  if (!any) return std::nullopt;
  if (whole_digits > 15) return std::numeric_limits<double>::infinity();
  if (count == 0 || zeros > kZeroAfter) return 0.0;
  if (beyond) {
    kept.MultiplyAdd(10, 1);
    ++scale;
  }

  // A close guess, then a step at a time to the nearest double: doubles from
  // zero up in the order of their bits, ties to the even one.
  double value = static_cast<double>(first_digits);
  for (; guess_scale >= 22; guess_scale -= 22) value /= 1e22;
  for (; guess_scale > 0; --guess_scale) value /= 10;
  kept.ShiftLeft(1076);
  const auto against_halfway = [&](std::uint64_t bits) {
    Natural halfway = Halfway(bits);
    halfway.MultiplyByPowerOfTen(scale);
    return Compare(kept, halfway);
  };
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (;;) {
    const int above = against_halfway(bits);
    if (above > 0 || (above == 0 && (bits & 1) != 0)) {
      ++bits;
    } else if (bits == 0) {
      break;
    } else if (const int below = against_halfway(bits - 1);
               below < 0 || (below == 0 && (bits & 1) != 0)) {
      --bits;
    } else {
      break;
    }
  }
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace host

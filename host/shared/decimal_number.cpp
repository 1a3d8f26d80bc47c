#include "host/shared/decimal_number.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace host {
namespace {

// No halfway point between two doubles has more significant digits than
// 767, so digits past these many decide nothing but whether the number lies
// above the digits kept.
constexpr std::size_t kKeptDigits = 800;
// Below 10^-330 every number rounds to zero.
constexpr std::size_t kZeroAfter = 330;
// The doubles' smallest step is 2^-1074: every double times 2^1075 is an
// even integer, and so is the sum of two.
constexpr int kUnitShift = 1075;

// A natural number, 32 bits to a limb, lowest first: just what comparing a
// decimal number with a halfway point exactly takes.
class Natural {
 public:
  explicit Natural(std::uint64_t n) {
    for (; n != 0; n >>= 32) limbs_.push_back(static_cast<std::uint32_t>(n));
  }

  void MultiplyAdd(std::uint32_t factor, std::uint32_t add) {
    std::uint64_t carry = add;
    for (std::uint32_t& limb : limbs_) {
      carry += std::uint64_t{limb} * factor;
      limb = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }

  void MultiplyByPowerOfTen(std::size_t power) {
    for (; power >= 9; power -= 9) MultiplyAdd(1'000'000'000, 0);
    for (; power > 0; --power) MultiplyAdd(10, 0);
  }

  void ShiftLeft(int bits) {
    if (limbs_.empty()) return;
    limbs_.insert(limbs_.begin(), static_cast<std::size_t>(bits / 32), 0);
    if (bits % 32 != 0) MultiplyAdd(std::uint32_t{1} << (bits % 32), 0);
  }

  void Add(const Natural& other) {
    limbs_.resize(std::max(limbs_.size(), other.limbs_.size()), 0);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      carry += limbs_[i];
      if (i < other.limbs_.size()) carry += other.limbs_[i];
      limbs_[i] = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }

  friend int Compare(const Natural& a, const Natural& b) {
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
      if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

 private:
  std::vector<std::uint32_t> limbs_;  // no high zero limbs
};

// A double of 0 up to 2^53, times 2^1075.
Natural Units(double d) {
  if (d == 0) return Natural(0);
  const int exponent = std::max(std::ilogb(d) - 52, -1074);
  Natural units(static_cast<std::uint64_t>(std::ldexp(d, -exponent)));
  units.ShiftLeft(exponent + kUnitShift);
  return units;
}

bool EvenMantissa(double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return (bits & 1) == 0;
}

// The number digits / 10^scale, digits a natural number written in decimal.
class Decimal {
 public:
  Decimal(const Natural& digits, std::size_t scale) : digits_(digits), scale_(scale) {
    digits_.ShiftLeft(kUnitShift + 1);
  }

  // Where the number lies against the point halfway between doubles a and b.
  int CompareWithHalfway(double a, double b) const {
    Natural halfway = Units(a);
    halfway.Add(Units(b));
    halfway.MultiplyByPowerOfTen(scale_);
    return Compare(digits_, halfway);
  }

 private:
  Natural digits_;  // times 2^1076
  std::size_t scale_;
};

}  // namespace

std::optional<double> ParseDecimal(std::string_view text) {
  const std::size_t point = std::min(text.find('.'), text.size());
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = text.substr(std::min(point + 1, text.size()));
  const auto digits = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (whole.empty() && fraction.empty()) return std::nullopt;
  if (!digits(whole) || !digits(fraction)) return std::nullopt;

  const std::size_t leading = std::min(whole.find_first_not_of('0'), whole.size());
  if (whole.size() - leading > 15) return std::numeric_limits<double>::infinity();
  Natural kept(0);
  std::uint64_t first_digits = 0;  // the first 19 for a first guess
  std::size_t count = 0, scale = 0, guess_scale = 0;
  bool beyond = false;  // a digit past those kept is not zero
  const auto take = [&](char c, bool after_point) {
    if (count == 0 && c == '0') {
      scale += after_point;
      return;
    }
    if (count == kKeptDigits) {
      beyond |= c != '0';
      return;
    }
    const auto digit = static_cast<std::uint32_t>(c - '0');
    kept.MultiplyAdd(10, digit);
    scale += after_point;
    if (count < 19) {
      first_digits = first_digits * 10 + digit;
      guess_scale = scale;
    }
    ++count;
  };
  for (char c : whole) take(c, false);
  for (char c : fraction) {
    take(c, true);
    if (count == 0 && scale > kZeroAfter) return 0.0;
  }
  if (count == 0) return 0.0;
  if (beyond) {
    kept.MultiplyAdd(10, 1);
    ++scale;
  }

  // A close guess, then a step at a time to the nearest double.
  constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  double value = static_cast<double>(first_digits);
  for (std::size_t left = guess_scale; left > 0; left -= std::min<std::size_t>(left, 22)) {
    value /= kPowers[std::min<std::size_t>(left, 22)];
  }
  const Decimal number(kept, scale);
  const double kInfinity = std::numeric_limits<double>::infinity();
  for (;;) {
    const double up = std::nextafter(value, kInfinity);
    const int above = number.CompareWithHalfway(value, up);
    if (above > 0 || (above == 0 && EvenMantissa(up))) {
      value = up;
      continue;
    }
    if (value == 0) break;
    const double down = std::nextafter(value, 0.0);
    const int below = number.CompareWithHalfway(down, value);
    if (below < 0 || (below == 0 && EvenMantissa(down))) {
      value = down;
      continue;
    }
    break;
  }
  return value;
}

}  // namespace host

/*
 * Compares host::ParseDecimal with the C library's strtod on the same text and asks for exactly
 * equal doubles, not merely close ones. Chosen texts, halfway points between neighbouring doubles
 * and random digits all go through one helper, which reads each text both ways. The random engines
 * have fixed seeds. The last two tests cover what differs from strtod by design: values from 10^15
 * up read as infinity, and signs, exponents and spaces are refused.
 */
#include "host/shared/decimal_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>

namespace {

// The C library's reading, correctly rounded, stands as the reference.
double Reference(const std::string& text) {
  return std::strtod(text.c_str(), nullptr);
}

void ExpectAsReference(const std::string& text) {
  const auto read = host::ParseDecimal(text);
  // A fatal failure returns from this helper only, so the caller's loop still goes on to its next
  // text, while the empty result is not dereferenced below.
  ASSERT_TRUE(read.has_value()) << text;
  const double expected = Reference(text);
  EXPECT_EQ(*read, expected) << text << " read as " << *read << ", not " << expected;
}

// The exact decimal halfway between a double and the next one up (a long
// double holds it exactly), without its trailing zeros.
std::string Halfway(double d) {
  const long double half =
      (static_cast<long double>(d) +
       static_cast<long double>(std::nextafter(d, std::numeric_limits<double>::infinity()))) /
      2;
  std::string text(1400, '\0');
  // snprintf returns the length without the closing null, and the resize cuts the buffer to it.
  // 1200 decimals are enough for the longest case, 2^-1075, halfway between 0 and the smallest
  // double, which has 1075 of them.
  text.resize(static_cast<std::size_t>(std::snprintf(text.data(), text.size(), "%.1200Lf", half)));
  while (text.back() == '0') text.pop_back();
  return text;
}

TEST(DecimalNumber, ReadsAsTheCLibraryDoes) {
  // This is 1 + 2^-53, halfway between 1 and the next double, 1 + 2^-52. The tie goes to 1, whose
  // last bit is even, and any nonzero digit further on tips it upwards.
  const std::string half_past_one = "1.00000000000000011102230246251565404236316680908203125";
  // Halfway between 0 and the smallest double above it.
  const std::string half_the_smallest =
      "0." + std::string(323, '0') +
      "2470328229206232720882843964341106861825299013071623822127928412503377536351043759326499"
      "1818081799618989828234772285886546332835517796989819938739800539093906315035659515570226"
      "3922908583924491051844359318028499365361525003193704576782492193656236698636584807570015"
      "8576926990370631192827955855133292783433840935197801553124659726357957462276646527282722"
      "0056374006485499977096599470454020828166226237857393450736339007967761930577506740176324"
      "6736009689513405355374585166611342237666786041621596804619144672918403005300575308490487"
      "6539171138659164623952491262365388187963623937328042389101867234849766823508986338858792"
      "5628302755995657524455507255189313690836254779186948667994968324049705821028513185451396"
      "213837722826145437693412532098591327667236328125";
  const std::string cases[] = {
      "0",
      "0.",
      ".0",
      "12.5",
      "12.",
      ".5",
      "000012.500",
      "0.1",
      "0.2",
      "0.3",
      "864000",
      "863999.999999999",
      "6.1234567890123",
      "7.3333333333333333",
      "0.000000001",
      "123456789012345",
      "999999999999999.9999999",
      // Exactly halfway: to the even one; a hair either side: to the nearer.
      half_past_one,
      half_past_one + "0000000001",
      "1.00000000000000011102230246251565404236316680908203124999",
      "864000.0000000000582076609134674072265625",
      // Digits far past those that can decide, the last of them deciding.
      half_past_one + std::string(900, '0') + "1",
      half_past_one + std::string(900, '0'),
      "1." + std::string(1000, '0') + "1",
      "0." + std::string(1000, '9'),
      // Down among the smallest doubles and below them.
      "0." + std::string(323, '0') + "4940656458412465441765687928682213723651",
      half_the_smallest,
      half_the_smallest + "00000000000000000000000000000000000001",
      "0." + std::string(400, '0') + "1",
      "0." + std::string(5000, '0') + "5",
  };
  // The tie between 0 and the smallest double goes to 0, while the same text with a 1 far behind
  // it must give the smallest double.
  for (const std::string& text : cases) ExpectAsReference(text);
}

TEST(DecimalNumber, HalfwayPointsAndTheirNeighbours) {
  std::mt19937_64 random(29);
  for (int i = 0; i < 2000; ++i) {
    // Ordinary seconds, then sizes down to the smallest doubles.
    const double d = i % 4 != 3 ? std::uniform_real_distribution<double>(0, 1e6)(random)
                                : std::ldexp(std::uniform_real_distribution<double>(0, 1)(random),
                                             -static_cast<int>(random() % 1075));
    const std::string half = Halfway(d);
    std::string below = half;
    // A halfway point written in full ends in 5, so the last digit can go down by one without a
    // borrow. With the 9 added, a text ending in 125 becomes 1249, just below the tie.
    below.back() = static_cast<char>(below.back() - 1);
    for (const std::string& text : {half, half + "1", below + "9", half.substr(0, 20)}) {
      ExpectAsReference(text);
    }
  }
}

TEST(DecimalNumber, RandomDigits) {
  std::mt19937_64 random(1994);
  for (int i = 0; i < 20000; ++i) {
    std::string text(1 + random() % 40, '0');
    for (char& c : text) c = static_cast<char>('0' + random() % 10);
    // The point may fall before the first digit or after the last, so forms such as ".52" and
    // "52." come up too.
    const std::size_t point = random() % (text.size() + 1);
    if (point <= 15 && random() % 4 != 0) text = text.substr(0, point) + "." + text.substr(point);
    // find gives npos for a text without a point, which is also above 15, so the texts compared
    // have a point with at most 15 digits before it.
    if (text.find('.') > 15) continue;  // 10^15 and more: below
    ExpectAsReference(text);
  }
}

TEST(DecimalNumber, HugeNumbersAreInfinite) {
  for (const std::string& text :
       {std::string("1000000000000000"), "1" + std::string(400, '0') + ".5"}) {
    EXPECT_EQ(host::ParseDecimal(text), std::numeric_limits<double>::infinity()) << text;
  }
  // Eighteen digits stand before the point here, but the three leading zeros do not count towards
  // the limit, so the value is still read.
  EXPECT_EQ(host::ParseDecimal("000999999999999999.5"), Reference("999999999999999.5"));
}

// strtod would accept several of these, such as "-1", "1e5", "0x10" and "inf", so it cannot serve
// as the reference here.
TEST(DecimalNumber, RefusesAllButDigitsAndOnePoint) {
  for (const char* text :
       {"", ".", "..5", "1.2.3", "-1", "+1", "1e5", "0x10", " 1", "1 ", "inf", "nan", "1,5"}) {
    EXPECT_FALSE(host::ParseDecimal(text).has_value()) << '"' << text << '"';
  }
}

}  // namespace

#include <gtest/gtest.h>

#include "tests/resources/all_problems.h"

#include <string>
#include <vector>

#include "resources/checks.h"

namespace resources {
namespace {

// A text as written in these tests: the terminator is added.
ByteVector Text(const std::string& text) {
  ByteVector bytes(text.begin(), text.end());
  bytes.push_back(0xFF);
  return bytes;
}

TEST(LogoScreenTest, AcceptsWellFormedScreensThatStayOnTheWindow) {
  const std::string cases[] = {
      "\r\r\n@0Ahello@2F \xDB\xDB\r\n@08\xB0",
      // A CR LF line end and a CR alone both start a line; LF never moves.
      "ab\r\ncd\rxyz\n\n@3Bq",
      // Whatever stands in a code's digits and its character slot.
      "@0ax@zz\r@0A@0B@0A\nq",
      "@07" + std::string(79, 'x'),
      // Glyphs the console draws for bytes below 0x20 other than its commands.
      "\x01\x02\x1A\x1B\x7F",
      // 25 lines, the last full up to column 79.
      std::string(24, '\r') + std::string(79, 'x'),
  };
  for (const std::string& text : cases) {
    EXPECT_EQ(AllOf(CheckLogoScreen("L", Text(text))), "") << text;
  }
}

TEST(LogoScreenTest, IgnoresWhatFollowsTheTerminator) {
  ByteVector text = Text("@07a");
  // These bytes stand after the 0xFF that Text() added, so they lie outside the screen.
  text.push_back(0x00);
  text.push_back(0x41);
  EXPECT_EQ(AllOf(CheckLogoScreen("L", text)), "");
}

struct BadScreenCase {
  // Also becomes part of the generated test's name, so it must be unique and hold just letters,
  // digits and underscores.
  std::string name;
  ByteVector text;
  std::string expected;  // the first problem reported
};

ByteVector Raw(const std::string& text) {
  return ByteVector(text.begin(), text.end());
}

std::string Lines(int count) {
  return std::string(count, '\r');
}

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of a dump
// of its members.
void PrintTo(const BadScreenCase& c, std::ostream* out) {
  *out << c.name;
}

class BadLogoScreenTest : public ::testing::TestWithParam<BadScreenCase> {};

TEST_P(BadLogoScreenTest, IsRefusedAtItsPosition) {
  const ByteVector& text = GetParam().text;
  const std::vector<Problem> problems = CheckLogoScreen("LogoScreenB", text);
  // Stops the test here when nothing was reported, since problems[0] needs an element.
  ASSERT_FALSE(problems.empty());
  EXPECT_EQ(Describe(problems[0]), GetParam().expected) << AllOf(problems);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadLogoScreenTest,
    ::testing::Values(
        BadScreenCase{"Empty",
                      {},
                      "LogoScreenB: byte 1 (line 1, column 1): the text is empty; it "
                      "needs at least one byte and the terminator 0xFF"},
        BadScreenCase{"TerminatorFirst", Raw("\xFF"),
                      "LogoScreenB: byte 1 (line 1, column 1): the first byte must not be the "
                      "terminator 0xFF"},
        BadScreenCase{"NoTerminator", Raw("@07abc"),
                      "LogoScreenB: byte 6 (line 1, column 4): the text has no terminator 0xFF"},
        BadScreenCase{"CodeCutByTerminator", Text("x@0A"),
                      "LogoScreenB: byte 2 (line 1, column 2): a colour code needs two digits "
                      "and a character before the terminator"},
        BadScreenCase{"TerminatorInDigit", Text("x@0\xFFzz"),
                      "LogoScreenB: byte 2 (line 1, column 2): a colour code needs two digits "
                      "and a character before the terminator"},
        BadScreenCase{"CodeAtTheEnd", Raw("x@0A"),
                      "LogoScreenB: byte 2 (line 1, column 2): a colour code needs two digits "
                      "and a character before the terminator"},
        BadScreenCase{"Bell", Text("ab\x07"),
                      "LogoScreenB: byte 3 (line 1, column 3): byte 0x07 is the console's bell, "
                      "not a character"},
        BadScreenCase{"BackspaceInSlot", Text("ab@0A\x08"),
                      "LogoScreenB: byte 6 (line 1, column 3): byte 0x08 is the console's "
                      "backspace, not a character"},
        BadScreenCase{"PastColumn80", Text("\r" + std::string(81, 'x')),
                      "LogoScreenB: byte 82 (line 3, column 1): the line runs past column 80: "
                      "this character would stand on the next row"},
        BadScreenCase{"Line26", Text(Lines(25) + "x"),
                      "LogoScreenB: byte 25 (line 25, column 1): line break to line 26, below "
                      "the 25 rows of the window"}),
    [](const auto& info) { return info.param.name; });

TEST(LogoScreenTest, ReportsTheScrollOfAWrapOnTheLastRow) {
  const ByteVector text = Text(Lines(24) + std::string(80, 'x'));
  EXPECT_EQ(AllOf(CheckLogoScreen("L", text)),
            "L: byte 104 (line 25, column 80): a character in column 80 of row 25 would scroll "
            "the window\n");
}

// Above row 25 the console's wrap after column 80 lands where the next line
// break puts the cursor anyway: full-width lines draw as they stand.
TEST(LogoScreenTest, TakesFullWidthLinesAboveTheLastRow) {
  std::string lines;
  for (int line = 1; line <= 24; ++line) lines += std::string(80, 'x') + "\r\n";
  EXPECT_EQ(AllOf(CheckLogoScreen("L", Text(lines + std::string(79, 'x')))), "");
  // The wrap from line 24 ends on row 25, where the break to line 25 goes too.
  EXPECT_EQ(AllOf(CheckLogoScreen("L", Text(Lines(23) + std::string(80, 'x') + "\r" + "y"))), "");
}

TEST(LogoScreenTest, RefusesATextLongerThan65535Bytes) {
  ByteVector text = Raw("@07x");
  // An LF does not move the cursor, so the length is the single rule broken: 4 bytes, 65,532 LFs
  // and the terminator make 65,537.
  for (int i = 0; i < 65532; ++i) text.push_back('\n');
  text.push_back(0xFF);
  EXPECT_EQ(AllOf(CheckLogoScreen("L", text)),
            "L: byte 65537: a text is at most 65,535 bytes with its terminator\n");
}

}  // namespace
}  // namespace resources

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

// The shape the given text has if it ends where and how it should.
LogoScreenShape ShapeOf(const ByteVector& text, int column, int row, std::uint8_t attribute) {
  return {text.size(), text.size(), column, row, attribute};
}

TEST(LogoScreenTest, AcceptsAWellFormedScreen) {
  const ByteVector text = Text("\r\r\n@0Ahello@2F \xDB\xDB\r\n@08\xB0");
  EXPECT_EQ(AllOf(CheckLogoScreen("L", text, ShapeOf(text, 2, 4, 0x08))), "");
}

TEST(LogoScreenTest, FollowsTheCursorToTheEnd) {
  // A CR LF line end and a CR alone both start a line; LF never moves.
  const ByteVector text = Text("ab\r\ncd\rxyz\n\n@3Bq");
  EXPECT_EQ(AllOf(CheckLogoScreen("L", text, ShapeOf(text, 5, 3, 0x3B))), "");
}

TEST(LogoScreenTest, ChecksSizeTerminatorAndPadding) {
  ByteVector text = Text("@07a");
  text.push_back(0x00);
  EXPECT_EQ(AllOf(CheckLogoScreen("L", text, {6, 5, 2, 1, 0x07})), "");
  EXPECT_EQ(AllOf(CheckLogoScreen("L", text, {7, 5, 2, 1, 0x07})), "L: 6 bytes: must be 7 bytes\n");
  EXPECT_EQ(AllOf(CheckLogoScreen("L", text, {6, 6, 2, 1, 0x07})),
            "L: byte 5: the terminator must be byte 6\n");
  text.back() = 0x01;
  EXPECT_EQ(AllOf(CheckLogoScreen("L", text, {6, 5, 2, 1, 0x07})),
            "L: byte 6: bytes after the terminator must be 0x00\n");
}

TEST(LogoScreenTest, ChecksTheEndState) {
  const ByteVector text = Text("@1Fab\r");
  EXPECT_EQ(AllOf(CheckLogoScreen("L", text, ShapeOf(text, 3, 1, 0x08))),
            "L: end of text: the cursor ends at column 1 of line 2, must end at column 3 of "
            "line 1\n"
            "L: end of text: the last colour code sets 0x1F, must set 0x08\n");
  const ByteVector plain = Text("ab");
  EXPECT_EQ(AllOf(CheckLogoScreen("L", plain, ShapeOf(plain, 3, 1, 0x07))),
            "L: end of text: no colour code sets the attribute, must set 0x07\n");
}

struct BadScreenCase {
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

void PrintTo(const BadScreenCase& c, std::ostream* out) {
  *out << c.name;
}

class BadLogoScreenTest : public ::testing::TestWithParam<BadScreenCase> {};

TEST_P(BadLogoScreenTest, IsRefusedAtItsPosition) {
  const ByteVector& text = GetParam().text;
  const std::vector<Problem> problems =
      CheckLogoScreen("LogoScreenB", text, {text.size(), text.size(), 1, 1, 0x07});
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
        BadScreenCase{"LowerCaseDigit", Text("@0ax"),
                      "LogoScreenB: byte 1 (line 1, column 1): colour code digits are 0-9 and "
                      "A-F (upper case)"},
        BadScreenCase{"CrInSlot", Text("ab@0A\rc"),
                      "LogoScreenB: byte 6 (line 1, column 3): CR, LF or @ directly after a "
                      "colour code is written as a character"},
        BadScreenCase{"CodeInSlot", Text("@0A@0B"),
                      "LogoScreenB: byte 4 (line 1, column 1): CR, LF or @ directly after a "
                      "colour code is written as a character"},
        BadScreenCase{"Bell", Text("ab\x07"),
                      "LogoScreenB: byte 3 (line 1, column 3): control byte 0x07; only CR and LF "
                      "may stand in a logo screen"},
        BadScreenCase{"Column80", Text("\r" + std::string(80, 'x')),
                      "LogoScreenB: byte 81 (line 2, column 80): a character in column 80 would "
                      "wrap the line"},
        BadScreenCase{"Line26", Text(Lines(25) + "x"),
                      "LogoScreenB: byte 25 (line 25, column 1): line break to line 26, below "
                      "the 25 rows of the window"}),
    [](const auto& info) { return info.param.name; });

TEST(LogoScreenTest, ReportsTheScrollOfAWrapOnTheLastRow) {
  const ByteVector text = Text(Lines(24) + std::string(80, 'x'));
  EXPECT_EQ(AllOf(CheckLogoScreen("L", text, ShapeOf(text, 1, 25, 0x07))),
            "L: byte 104 (line 25, column 80): a character in column 80 would wrap the line\n"
            "L: byte 104 (line 25, column 1): the wrap on row 25 would scroll the window\n"
            "L: end of text: no colour code sets the attribute, must set 0x07\n");
}

TEST(LogoScreenTest, AllowsColumn79) {
  const ByteVector text = Text("@07" + std::string(79, 'x'));
  EXPECT_EQ(AllOf(CheckLogoScreen("L", text, ShapeOf(text, 80, 1, 0x07))), "");
}

TEST(LogoScreenTest, RefusesATextLongerThan65535Bytes) {
  ByteVector text = Raw("@07x");
  for (int i = 0; i < 65532; ++i) text.push_back('\n');
  text.push_back(0xFF);
  EXPECT_EQ(AllOf(CheckLogoScreen("L", text, ShapeOf(text, 2, 1, 0x07))),
            "L: byte 65537: a text is at most 65,535 bytes with its terminator\n");
}

}  // namespace
}  // namespace resources

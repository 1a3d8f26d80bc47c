#include "resources/checks.h"

#include <gtest/gtest.h>

#include "tests/resources/all_problems.h"

#include <string>
#include <vector>

#include "resources/item_shapes.h"

namespace resources {
namespace {

ByteVector BytesOf(const std::string& text) {
  return ByteVector(text.begin(), text.end());
}

// Every problem's text, one per line, for matching and for the failure output.

TEST(DescribeTest, NamesItemPositionAndRule) {
  EXPECT_EQ(Describe({"CreditLine", "character 38", "must be the middle dot 0xFA"}),
            "CreditLine: character 38: must be the middle dot 0xFA");
}

TEST(ScrollMessageTest, AcceptsPrintableTextOfTheGivenLength) {
  EXPECT_TRUE(CheckScrollMessage("M", BytesOf(" Hello, z!"), 10).empty());
}

struct MessageCase {
  std::string text;
  std::size_t length;
  std::string expected;
};

void PrintTo(const MessageCase& c, std::ostream* out) {
  *out << c.expected;
}

class BadMessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(BadMessageTest, IsRefusedWithPositionAndRule) {
  const std::vector<Problem> problems =
      CheckScrollMessage("ScrollMessages[2]", BytesOf(GetParam().text), GetParam().length);
  ASSERT_EQ(problems.size(), 1u) << AllOf(problems);
  EXPECT_EQ(Describe(problems[0]), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadMessageTest,
    ::testing::Values(
        MessageCase{"", 0, "ScrollMessages[2]: length 0: a message holds 1 to 255 characters"},
        MessageCase{std::string(256, 'a'), 256,
                    "ScrollMessages[2]: length 256: a message holds 1 to 255 characters"},
        MessageCase{"abc", 4, "ScrollMessages[2]: length 3: must be 4 characters"},
        MessageCase{"ab{", 3,
                    "ScrollMessages[2]: character 3: byte 0x7B is outside the scroller's "
                    "0x20..0x7A"},
        MessageCase{"a\tb", 3,
                    "ScrollMessages[2]: character 2: byte 0x09 is outside the scroller's "
                    "0x20..0x7A"},
        MessageCase{"\xFA"
                    "bc",
                    3,
                    "ScrollMessages[2]: character 1: byte 0xFA is outside the scroller's "
                    "0x20..0x7A"}));

ByteVector GoodCreditLine() {
  ByteVector line = BytesOf(std::string(37, 'a') + "?" + std::string(23, 'b'));
  line[37] = 0xFA;
  return line;
}

TEST(CreditLineTest, AcceptsSixtyOneCharactersWithTheDotAt38) {
  EXPECT_TRUE(CheckCreditLine(GoodCreditLine()).empty())
      << AllOf(CheckCreditLine(GoodCreditLine()));
}

TEST(CreditLineTest, RefusesAMisplacedDot) {
  ByteVector line = GoodCreditLine();
  line[37] = '.';
  line[38] = 0xFA;
  EXPECT_EQ(AllOf(CheckCreditLine(line)),
            "CreditLine: character 38: must be the middle dot 0xFA\n"
            "CreditLine: character 39: byte 0xFA: the only byte of 128 or above is the 0xFA at "
            "character 38\n");
}

TEST(CreditLineTest, RefusesAnotherHighByte) {
  ByteVector line = GoodCreditLine();
  line[3] = 0xB0;
  EXPECT_EQ(AllOf(CheckCreditLine(line)),
            "CreditLine: character 4: byte 0xB0: the only byte of 128 or above is the 0xFA at "
            "character 38\n");
}

TEST(CreditLineTest, RefusesWrongLengthsAndTheWrap) {
  ByteVector short_line = GoodCreditLine();
  short_line.pop_back();
  EXPECT_EQ(AllOf(CheckCreditLine(short_line)), "CreditLine: length 60: must be 61 characters\n");
  ByteVector long_line = GoodCreditLine();
  long_line.resize(78, 'c');
  EXPECT_EQ(AllOf(CheckCreditLine(long_line)),
            "CreditLine: length 78: more than 77 characters after the bullet would wrap the "
            "line\n");
}

TEST(CreditLineTest, RefusesControlBytes) {
  ByteVector line = GoodCreditLine();
  line[10] = 0x0D;
  EXPECT_EQ(AllOf(CheckCreditLine(line)),
            "CreditLine: character 11: control byte 0x0D would move the cursor or beep\n");
}

TEST(TitleLineTest, AcceptsEightBlanksAndTheTitle) {
  EXPECT_TRUE(CheckTitleLine(BytesOf("        " + std::string(28, 'T'))).empty());
}

TEST(TitleLineTest, RefusesTooFewOrTooManyBlanks) {
  EXPECT_EQ(AllOf(CheckTitleLine(BytesOf("       " + std::string(29, 'T')))),
            "TitleLine: character 8: the first 8 characters must be blanks\n");
  EXPECT_EQ(AllOf(CheckTitleLine(BytesOf("         " + std::string(27, 'T')))),
            "TitleLine: character 9: the title must start after 8 blanks\n");
}

TEST(TitleLineTest, RefusesAnotherLength) {
  EXPECT_EQ(AllOf(CheckTitleLine(BytesOf("        " + std::string(20, 'T')))),
            "TitleLine: length 28: must be 36 characters\n");
}

std::vector<PaletteRecord> GoodPalette() {
  std::vector<PaletteRecord> records;
  for (int index = 11; index <= 164; ++index) {
    if (index != 159) records.push_back({static_cast<std::uint8_t>(index), 10, 20, 30});
  }
  return records;
}

TEST(PaletteTableTest, AcceptsOneRecordForEachPictureEntry) {
  EXPECT_TRUE(CheckScenePaletteTable(GoodPalette()).empty());
}

TEST(PaletteTableTest, RefusesARecordOutsideThePictureEntries) {
  std::vector<PaletteRecord> records = GoodPalette();
  records.back().index = 165;
  EXPECT_EQ(AllOf(CheckScenePaletteTable(records)),
            "ScenePaletteTable: record 153 (index 165): only DAC entries 11..164 but 159 are "
            "the picture's; the others belong to the bars, scroller and wipes\n");
}

TEST(PaletteTableTest, RefusesEntry159) {
  std::vector<PaletteRecord> records = GoodPalette();
  records[148].index = 159;  // in place of 160
  EXPECT_EQ(AllOf(CheckScenePaletteTable(records)),
            "ScenePaletteTable: record 149 (index 159): only DAC entries 11..164 but 159 are "
            "the picture's; the others belong to the bars, scroller and wipes\n");
}

TEST(PaletteTableTest, RefusesRecordsOutOfOrder) {
  std::vector<PaletteRecord> records = GoodPalette();
  std::swap(records[5], records[6]);
  EXPECT_EQ(AllOf(CheckScenePaletteTable(records)),
            "ScenePaletteTable: record 7 (index 16): records must stand in ascending index "
            "order\n");
}

TEST(PaletteTableTest, RefusesAComponentAbove63) {
  std::vector<PaletteRecord> records = GoodPalette();
  records[0].g = 64;
  EXPECT_EQ(AllOf(CheckScenePaletteTable(records)),
            "ScenePaletteTable: record 1 (index 11): component 64 is above 63\n");
}

TEST(PaletteTableTest, RefusesAMissingRecord) {
  std::vector<PaletteRecord> records = GoodPalette();
  records.pop_back();
  EXPECT_EQ(AllOf(CheckScenePaletteTable(records)),
            "ScenePaletteTable: 152 records: must hold 153 records, one for each of 11..164 "
            "but 159\n");
}

class PictureTest : public ::testing::Test {
 protected:
  // A sound picture: one lettered pixel in each band.
  PictureTest() : pixels(kPictureRows * kPictureColumns, 0), palette(GoodPalette()) {
    Set(3, 2, 11);
    Set(89, 133, 164);
  }
  void Set(std::size_t row, std::size_t column, std::uint8_t value) {
    pixels[row * kPictureColumns + column] = value;
  }
  std::string Check() {
    return AllOf(CheckScenePicture(kPictureColumns, kPictureRows, pixels, palette));
  }
  ByteVector pixels;
  std::vector<PaletteRecord> palette;
};

TEST_F(PictureTest, AcceptsLetteringInsideTheBands) {
  EXPECT_EQ(Check(), "");
}

TEST_F(PictureTest, RefusesAnotherSize) {
  EXPECT_EQ(AllOf(CheckScenePicture(136, 90, ByteVector(136 * 90), palette)),
            "ScenePicture: 136 x 90 pixels: must be 136 x 91 pixels\n");
}

TEST_F(PictureTest, RefusesPixelsInTheClearRowsAndColumns) {
  for (auto [row, column] : std::initializer_list<std::pair<int, int>>{
           {2, 50}, {45, 60}, {90, 70}, {30, 1}, {60, 134}}) {
    SCOPED_TRACE(row);
    pixels.assign(pixels.size(), 0);
    Set(row, column, 20);
    EXPECT_EQ(Check(), "ScenePicture: row " + std::to_string(row) + ", column " +
                           std::to_string(column) +
                           ": rows 0-2, 45, 90 and columns 0, 1, 134, 135 must be transparent\n");
  }
}

TEST_F(PictureTest, RefusesIndicesOutsideThePictureEntries) {
  for (std::uint8_t value : {10, 159, 165, 255}) {
    SCOPED_TRACE(value);
    Set(20, 40, value);
    EXPECT_EQ(Check(), "ScenePicture: row 20, column 40: DAC index " + std::to_string(value) +
                           " is not one of 11..164 but 159\n");
  }
}

TEST_F(PictureTest, RefusesAnIndexWithoutPaletteRecord) {
  palette.erase(palette.begin() + 10);  // index 21
  Set(20, 40, 21);
  EXPECT_EQ(Check(), "ScenePicture: row 20, column 40: DAC index 21 has no palette record\n");
}

}  // namespace
}  // namespace resources

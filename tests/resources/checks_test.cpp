/*
 * Feeds hand-made items to the content checks and compares the problems they return, joined by
 * AllOf, with the full expected text; an empty string stands for a sound item. Scroll messages,
 * credit lines and palette tables run from tables of cases, while the picture tests start from a
 * shared sound picture and palette and break one thing. Because the whole text is compared, a case
 * also fails on an extra problem, another order or a changed wording.
 */
#include "resources/checks.h"

#include <gtest/gtest.h>

#include "tests/resources/all_problems.h"

#include <functional>
#include <string>
#include <vector>

namespace resources {
namespace {

ByteVector BytesOf(const std::string& text) {
  return ByteVector(text.begin(), text.end());
}

// Every problem's text, one per line, for matching and for the failure output.

TEST(DescribeTest, NamesItemPositionAndRule) {
  EXPECT_EQ(Describe({"CreditLine", "character 38", "control byte 0x0D would move the cursor"}),
            "CreditLine: character 38: control byte 0x0D would move the cursor");
}

struct TextCase {
  std::string text;
  std::string expected;  // every problem, a line each; empty when sound
};

TEST(ScrollMessageTest, TakesAnyLengthFrom1To255OfTheScrollersCharacters) {
  // Lengths 1 and 255 pass, 0 and 256 fail. Positions in the messages count from 1, so the third
  // byte of "ab\x7F" is character 3. The \xFA literal is split because a hex escape takes in each
  // hex digit after it and would swallow b and c.
  const TextCase cases[] = {
      {"!", ""},
      {" Hello, z!", ""},
      {std::string(40, 'x'), ""},
      {std::string(255, 'z'), ""},
      {"", "M: length 0: a message holds 1 to 255 characters\n"},
      {std::string(256, 'a'), "M: length 256: a message holds 1 to 255 characters\n"},
      // The font has these four, and they scroll as the others do.
      {"{ | } ~", ""},
      {"ab\x7F", "M: character 3: byte 0x7F is outside the scroller's 0x20..0x7E\n"},
      {"a\tb", "M: character 2: byte 0x09 is outside the scroller's 0x20..0x7E\n"},
      {"\x1F", "M: character 1: byte 0x1F is outside the scroller's 0x20..0x7E\n"},
      {"\xFA"
       "bc",
       "M: character 1: byte 0xFA is outside the scroller's 0x20..0x7E\n"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(AllOf(CheckScrollMessage("M", BytesOf(c.text))), c.expected) << c.text;
  }
}

TEST(CreditsLineTest, TakesUpTo77CharactersWithoutControlBytes) {
  // Unlike a scroll message, a credit line may be empty and may hold 0x7F and high bytes. The last
  // case has two control bytes and expects a problem for each, in the order they stand.
  const TextCase cases[] = {
      {"", ""},
      {"(12/94) one & two  \xFA  [three] crew", ""},
      {std::string(77, 'c'), ""},
      {"\x80\xB0\xDB\xFA\xFF \x7F", ""},
      {std::string(78, 'c'),
       "L: length 78: more than 77 characters after the bullet would wrap the line\n"},
      {"ab\rc", "L: character 3: control byte 0x0D would move the cursor or beep\n"},
      {"\x07z\x1F",
       "L: character 1: control byte 0x07 would move the cursor or beep\n"
       "L: character 3: control byte 0x1F would move the cursor or beep\n"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(AllOf(CheckCreditsLine("L", BytesOf(c.text))), c.expected) << c.text;
  }
}

// 154 records in ascending order, so the record at position i has index 11 + i. The cases below
// rely on this to know which record they change.
std::vector<PaletteRecord> GoodPalette() {
  std::vector<PaletteRecord> records;
  for (int index = 11; index <= 164; ++index) {
    records.push_back({static_cast<std::uint8_t>(index), 10, 20, 30});
  }
  return records;
}

struct PaletteCase {
  const char* what;
  std::function<void(std::vector<PaletteRecord>&)> change;
  std::string expected;
};

TEST(PaletteTableTest, TakesRecordsForAnyOfTheEntries11To164) {
  // Records are numbered from 1 in the messages. In "an entry twice", position 7 (index 18)
  // becomes a second 30, but the problem names record 20: that is where the list meets index 30
  // again. Entry 18 is then left without a record, which is no problem for the table alone.
  const PaletteCase cases[] = {
      {"every entry", [](auto&) {}, ""},
      {"a few entries", [](auto& r) { r.erase(r.begin() + 3, r.end() - 2); }, ""},
      {"no entry", [](auto& r) { r.clear(); }, ""},
      {"in any order", [](auto& r) { std::swap(r[5], r[60]); }, ""},
      {"components 0 and 63",
       [](auto& r) {
         r[0] = {11, 0, 63, 0};
       },
       ""},
      {"entry 165", [](auto& r) { r.back().index = 165; },
       "ScenePaletteTable: record 154 (index 165): only DAC entries 11..164 are the picture's; "
       "the others belong to the bars, scroller and wipes\n"},
      {"entry 10", [](auto& r) { r.front().index = 10; },
       "ScenePaletteTable: record 1 (index 10): only DAC entries 11..164 are the picture's; "
       "the others belong to the bars, scroller and wipes\n"},
      {"an entry twice", [](auto& r) { r[7].index = 30; },
       "ScenePaletteTable: record 20 (index 30): a second record for the same entry; which "
       "colour is meant?\n"},
      {"component 64", [](auto& r) { r[0].g = 64; },
       "ScenePaletteTable: record 1 (index 11): component 64 is above 63\n"},
  };
  for (const PaletteCase& c : cases) {
    std::vector<PaletteRecord> records = GoodPalette();
    // Each case edits a fresh sound table in place, so no change carries over to the next.
    c.change(records);
    EXPECT_EQ(AllOf(CheckScenePaletteTable(records)), c.expected) << c.what;
  }
}

class PictureTest : public ::testing::Test {
 protected:
  // A sound picture: one lettered pixel in each band.
  PictureTest() : pixels(kPictureRows * kPictureColumns, 0), palette(GoodPalette()) {
    // Opposite corners of the area that may be lit, rows 3 to 89 and columns 2 to 133, holding the
    // lowest and highest index allowed.
    Set(3, 2, 11);
    Set(89, 133, 164);
  }
  void Set(std::size_t row, std::size_t column, std::uint8_t value) {
    // Pixels are stored row by row, with row and column counted from 0. The position is not
    // range-checked, so callers must stay inside the picture.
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
  // Rows 44 and 46 are the band edges on either side of the clear row 45.
  Set(44, 2, 159);
  Set(46, 133, 12);
  EXPECT_EQ(Check(), "");
}

TEST_F(PictureTest, RefusesAnotherSize) {
  // The pixel count agrees with the size passed in, so the size itself is the only thing wrong.
  EXPECT_EQ(AllOf(CheckScenePicture(136, 90, ByteVector(136 * 90), palette)),
            "ScenePicture: 136 x 90 pixels: must be 136 x 91 pixels\n");
}

TEST_F(PictureTest, RefusesPixelsInTheClearRowsAndColumns) {
  for (auto [row, column] : std::initializer_list<std::pair<int, int>>{
           {2, 50}, {45, 60}, {90, 70}, {30, 1}, {60, 134}}) {
    SCOPED_TRACE(row);
    // The fixture is shared by the whole loop, so clearing all pixels first leaves exactly one lit
    // pixel, and one problem, for each place.
    pixels.assign(pixels.size(), 0);
    Set(row, column, 20);
    EXPECT_EQ(Check(), "ScenePicture: row " + std::to_string(row) + ", column " +
                           std::to_string(column) +
                           ": rows 0-2, 45, 90 and columns 0, 1, 134, 135 must be transparent\n");
  }
}

TEST_F(PictureTest, RefusesIndicesOutsideThePictureEntries) {
  for (std::uint8_t value : {1, 10, 165, 255}) {
    SCOPED_TRACE(value);
    // Each value overwrites the same pixel. None of them has a palette record either, yet only the
    // range problem is expected.
    Set(20, 40, value);
    EXPECT_EQ(Check(), "ScenePicture: row 20, column 40: DAC index " + std::to_string(value) +
                           " is not one of 11..164\n");
  }
}

TEST_F(PictureTest, RefusesAnIndexWithoutPaletteRecord) {
  palette.erase(palette.begin() + 10);  // index 21
  Set(20, 40, 21);
  EXPECT_EQ(Check(), "ScenePicture: row 20, column 40: DAC index 21 has no palette record\n");
}

}  // namespace
}  // namespace resources

/*
 * Pins down how the text, palette and PNG readers turn source files into bytes, records and
 * pixels, and the exact wording of their refusals. The readers report through a problems list that
 * AllOf joins into one string, so an empty string means the source was accepted. PNG inputs are
 * made in memory by EncodePng, and the damaged ones are cut from such a file or written out by
 * hand.
 */
#include <gtest/gtest.h>

#include <png.h>
#include "tests/resources/all_problems.h"
#include "tests/resources/png_fixture.h"

#include <string>
#include <vector>

#include "resources/pack/palette_source.h"
#include "resources/pack/png_source.h"
#include "resources/pack/text_source.h"

namespace resources {
namespace {

TEST(TextSourceTest, DecodesEscapesAndDropsTheFinalLineEnd) {
  // The doubled backslashes are C++ quoting: the reader sees \xFA, \xfa and \\, three escapes that
  // yield one byte each. Only the line end goes; the two blanks before it are part of the text.
  const DecodedText text = DecodeTextSource("T", "  a\\xFAb\\xfa\\\\c  \n");
  EXPECT_EQ(AllOf(text.problems), "");
  EXPECT_EQ(text.bytes, (ByteVector{' ', ' ', 'a', 0xFA, 'b', 0xFA, '\\', 'c', ' ', ' '}));
  EXPECT_EQ(DecodeTextSource("T", "ab\r\n").bytes, (ByteVector{'a', 'b'}));
  EXPECT_EQ(DecodeTextSource("T", "ab").bytes, (ByteVector{'a', 'b'}));
}

TEST(TextSourceTest, RefusesStrayLineBreaksAndBadEscapes) {
  EXPECT_EQ(AllOf(DecodeTextSource("T", "ab\ncd\n").problems),
            "T: source column 3: the text is one line; a line break may only end the file\n");
  // Just one line end is dropped from the end of the file, so the first of two is a stray break,
  // reported at its own column.
  EXPECT_EQ(AllOf(DecodeTextSource("T", "ab\n\n").problems),
            "T: source column 3: the text is one line; a line break may only end the file\n");
  // The column is that of the backslash that opens the escape, not of the place where the second
  // digit is missing.
  EXPECT_EQ(AllOf(DecodeTextSource("T", "a\\x4").problems),
            "T: source column 2: a backslash starts \\xHH or \\\\\n");
  EXPECT_EQ(AllOf(DecodeTextSource("T", "a\\n").problems),
            "T: source column 2: a backslash starts \\xHH or \\\\\n");
  EXPECT_EQ(AllOf(DecodeTextSource("T", "a\tb").problems),
            "T: source column 2: write control bytes as \\xHH\n");
}

// A text written as UTF-8: each character the code page 437 byte that shows
// it; columns count characters, as an editor does.
TEST(TextSourceTest, MapsUtf8ToTheCodePageAndNamesWhatItLacks) {
  struct Case {
    const char* source;
    ByteVector bytes;
    std::string problems;
  };
  // A refused character adds no byte and decoding goes on after it, so the expected bytes hold
  // what remains. A leading byte order mark yields nothing. In the snowman case the column is 2
  // although the character starts at the third byte, since the dot before it takes two. After 0xC3
  // the bracket cannot continue the sequence, so only 0xC3 is refused and the bracket is kept;
  // 0xC0 0xAF is an overlong form and gives one problem per byte.
  const Case cases[] = {
      {"a \u00b7 b \u25a0\n", {'a', ' ', 0xFA, ' ', 'b', ' ', 0xFE}, ""},
      {"\xEF\xBB\xBF\u00e9t\u00e9 \u2591\u2592\u2593\u2588",
       {0x82, 't', 0x82, ' ', 0xB0, 0xB1, 0xB2, 0xDB},
       ""},
      {"\u00b7\\xFA", {0xFA, 0xFA}, ""},
      {"ab\u20ac",
       {'a', 'b'},
       "T: source column 3: the character U+20AC (\u20ac) is not in code page 437, the PC's "
       "character set\n"},
      {"\u00b7\u2603x",
       {0xFA, 'x'},
       "T: source column 2: the character U+2603 (\u2603) is not in code page 437, the PC's "
       "character set\n"},
      // Latin-1 or code page 437 bytes themselves are no UTF-8.
      {"a\xFA",
       {'a'},
       "T: source column 2: the file is not UTF-8 here; write other bytes as \\xHH\n"},
      {"\xC3(",
       {'('},
       "T: source column 1: the file is not UTF-8 here; write other bytes as \\xHH\n"},
      {"\xC0\xAF",
       {},
       "T: source column 1: the file is not UTF-8 here; write other bytes as \\xHH\n"
       "T: source column 2: the file is not UTF-8 here; write other bytes as \\xHH\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    const DecodedText text = DecodeTextSource("T", c.source);
    EXPECT_EQ(AllOf(text.problems), c.problems);
    EXPECT_EQ(text.bytes, c.bytes);
  }
}

TEST(PaletteSourceTest, ReadsRecordsAndSkipsComments) {
  // The second record comes after an empty line and has a leading blank, a tab, a trailing comment
  // and a CR LF end, none of which may disturb its four numbers.
  const DecodedPalette palette =
      DecodePaletteSource("# index R G B\n11 30 26 31\n\n 12\t1 2 3 # x\r\n");
  EXPECT_EQ(AllOf(palette.problems), "");
  ASSERT_EQ(palette.records.size(), 2u);
  EXPECT_EQ(palette.records[1].index, 12);
  EXPECT_EQ(palette.records[1].b, 3);
}

TEST(PaletteSourceTest, RefusesMalformedLines) {
  // Too few numbers, too many, a non-number, and values just outside the range at both ends all
  // get the same message.
  for (const char* line : {"11 30 26", "11 30 26 31 4", "11 30 x 31", "11 30 256 31", "-1 0 0 0"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(AllOf(DecodePaletteSource(std::string("11 1 1 1\n") + line + "\n").problems),
              "ScenePaletteTable: source line 2: a record is four numbers 0..255: index R G B\n");
  }
}

TEST(PngSourceTest, ReadsThePixelValuesAsTheyStand) {
  const ByteVector pixels = {0, 11, 164, 255, 7, 0};
  // EncodePng's default palette is all black, so only a reader that returns the indices, not the
  // colours behind them, can give these values back.
  const DecodedPicture picture = DecodeIndexedPng(EncodePng(3, 2, PNG_COLOR_TYPE_PALETTE, pixels));
  EXPECT_EQ(AllOf(picture.problems), "");
  EXPECT_EQ(picture.width, 3u);
  EXPECT_EQ(picture.height, 2u);
  EXPECT_EQ(picture.pixels, pixels);
}

TEST(PngSourceTest, RefusesPicturesThatAreNotIndexed) {
  // Two RGB pixels take the six samples.
  const ByteVector file = EncodePng(2, 1, PNG_COLOR_TYPE_RGB, ByteVector(6, 9));
  EXPECT_EQ(AllOf(DecodeIndexedPng(file).problems),
            "ScenePicture: PNG file: must be an 8-bit indexed (palette) PNG without interlacing\n");
}

TEST(PngSourceTest, RefusesDamagedFiles) {
  ByteVector file = EncodePng(3, 2, PNG_COLOR_TYPE_PALETTE, ByteVector(6, 1));
  // The signature and the IHDR chunk take 8 + 25 = 33 bytes, so a cut at 40 leaves a valid start
  // and breaks off inside the next chunk's header.
  EXPECT_EQ(AllOf(DecodeIndexedPng(ByteVector(file.begin(), file.begin() + 40)).problems),
            "ScenePicture: PNG file: the PNG data is damaged\n");
  // Eight bytes are as long as a PNG signature, so the refusal comes from their content and not
  // from a short file.
  EXPECT_EQ(AllOf(DecodeIndexedPng(ByteVector{'G', 'I', 'F', '8', '9', 'a', 0, 0}).problems),
            "ScenePicture: PNG file: not a PNG file\n");
}

}  // namespace
}  // namespace resources

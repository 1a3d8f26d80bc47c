/*
 * Draws single scroller columns and checks the pixels and colours they leave. One call to
 * DrawScrollerColumn takes a column number within CurrentMessage, looks its glyph up in FontTable,
 * paints it at x = 319 in an upper and a lower band, and moves the colour pulse one step. Message,
 * font table and pulse levels are globals that carry over from call to call, so the number of
 * calls matters to the pulse tests.
 */
#include "picture/big_scroller.h"

#include <gtest/gtest.h>

#include <cstring>

#include "machine/hardware/display_adapter.h"
#include "picture/picture_scene.h"
#include "tests/picture/picture_scene_fixture.h"
#include "tests/support/virtual_pc.h"

namespace {

using picture::CurrentMessage;
using picture::FontTable;
using picture_testing::Pixel;

// Colour of each upper row, top to bottom: up to 255, then back down. The lower rows simply count
// from 247 to 254.
constexpr std::uint8_t kUpperColours[8] = {250, 251, 252, 253, 254, 255, 254, 253};

class BigScrollerTest : public testing_support::VirtualPcTest {
 protected:
  // The globals outlive a test, and one test overwrites glyphs in FontTable, so the font and the
  // pulse's start values are put back each time.
  void SetUp() override {
    machine::SetVideoMode(0x13);
    picture::CaptureFont();
    picture::PulseLevelA = 0;
    picture::PulseLevelB = 8;
    picture::PulseRising = 0;
  }

  // The text is stored without its terminator, so the length alone marks its end. It is held in
  // one byte, which limits a text to 255 characters.
  void SetMessage(const char* text) {
    CurrentMessage.length = static_cast<std::uint8_t>(std::strlen(text));
    std::memcpy(CurrentMessage.chars.data(), text, CurrentMessage.length);
  }
};

TEST_F(BigScrollerTest, FontTableIsTheRomFontAndTheBytesAfterItWithTheOffsetWrapping) {
  // The IBM PC's "A": 30 78 CC CC FC CC CC 00.
  const std::uint8_t a[8] = {0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00};
  EXPECT_EQ(0, std::memcmp(&FontTable[8 * 'A'], a, 8));
  EXPECT_EQ(0, std::memcmp(FontTable, machine::RomFont8x8(), 1024));
  // Glyphs 128.. run on from FE6E to the segment's end, then from 0000.
  EXPECT_EQ(FontTable[1024], machine::RomByte(0xFE6E));
  // 0xFE6E + 401 = 0xFFFF, so index 1024 + 401 = 1425 is the segment's last byte and the next
  // index starts again at 0. Index 2047 is then 621 bytes further, at 0x026D.
  EXPECT_EQ(FontTable[1425], machine::RomByte(0xFFFF));
  EXPECT_EQ(FontTable[1426], machine::RomByte(0x0000));
  EXPECT_EQ(FontTable[2047], machine::RomByte(0x026D));
}

// Glyph of the i-th letter: in row r only the pixel column (i + r) mod 8 is
// set, so every character and column draws a different pattern.
TEST_F(BigScrollerTest, ColumnNamesGlyphColumnAndCharacter) {
  const char* text = "ABCDEFGHIJKLMNOPQRST";
  const int n = 20;
  SetMessage(text);
  for (int i = 0; i < n; ++i) {
    // Bit 7 is the leftmost pixel. For "C", i = 2, row 0 has column 2 set and row 6 has column 0.
    for (int r = 0; r < 8; ++r) FontTable[8 * ('A' + i) + r] = 0x80 >> ((i + r) % 8);
  }
  struct Case {
    std::int16_t column;
    int character;  // from 1
    int glyph_column;
  };
  // Columns count from 1, eight to a character: the cases are the two edges of the first
  // character, the step to the second, and the last column of the text.
  for (Case c : {Case{1, 1, 0}, Case{8, 1, 7}, Case{9, 2, 0}, Case{8 * n, n, 7}}) {
    SCOPED_TRACE(c.column);
    picture::DrawScrollerColumn(c.column);
    for (int r = 0; r < 8; ++r) {
      // For column 9, character 2 and glyph column 0, this holds in row 7 alone: the lower pixel
      // is at y = 180 in colour 254, the upper one at y = 22 in colour 253.
      const bool set = (c.character - 1 + r) % 8 == c.glyph_column;
      EXPECT_EQ(Pixel(319, 166 + 2 * r), set ? 247 + r : 0) << "lower row " << r;
      EXPECT_EQ(Pixel(319, 15 + r), set ? kUpperColours[r] : 0) << "upper row " << r;
    }
  }
}

TEST_F(BigScrollerTest, BlankDrawsBlackAndLeavesTheRowsBetweenAlone) {
  SetMessage("  ");
  std::uint8_t* fb = machine::FrameBuffer();
  for (int y = 15; y <= 22; ++y) fb[320 * y + 319] = 99;
  for (int y = 166; y <= 181; ++y) fb[320 * y + 319] = 99;
  picture::DrawScrollerColumn(12);
  for (int r = 0; r < 8; ++r) {
    EXPECT_EQ(Pixel(319, 15 + r), 0);
    EXPECT_EQ(Pixel(319, 166 + 2 * r), 0);
    EXPECT_EQ(Pixel(319, 167 + 2 * r), 99);
  }
}

struct Colour {
  std::uint8_t entry, r, g, b;
};

void ExpectEntries(std::initializer_list<Colour> colours) {
  for (Colour c : colours) {
    EXPECT_EQ(machine::GetDacEntry(c.entry), (machine::PaletteEntry{c.r, c.g, c.b}))
        << "entry " << int(c.entry);
  }
}

// The start values 0 and 8 lie below the range, so the first call lifts both levels to 20. A then
// gains 1 a call, 19 + n after call n, while B waits at 20 until A turns at 40.
TEST_F(BigScrollerTest, PulseFromItsStartValues) {
  SetMessage(" ");
  picture::DrawScrollerColumn(1);
  EXPECT_EQ(picture::PulseLevelA, 20);
  EXPECT_EQ(picture::PulseLevelB, 20);
  EXPECT_EQ(picture::PulseRising, 1);
  ExpectEntries({{247, 20, 15, 5}, {250, 25, 10, 10}});

  for (int call = 2; call <= 20; ++call) picture::DrawScrollerColumn(1);
  EXPECT_EQ(picture::PulseLevelA, 39);
  EXPECT_EQ(picture::PulseLevelB, 20);
  picture::DrawScrollerColumn(1);  // the 21st turns A
  EXPECT_EQ(picture::PulseLevelA, 40);
  EXPECT_EQ(picture::PulseRising, 0);
  ExpectEntries({{248, 40, 25, 35}});

  for (int call = 22; call <= 41; ++call) picture::DrawScrollerColumn(1);
  EXPECT_EQ(picture::PulseLevelA, 20);
  EXPECT_EQ(picture::PulseLevelB, 40);
  EXPECT_EQ(picture::PulseRising, 1);
  // A and B apart, so an entry driven by the wrong level shows.
  ExpectEntries({{247, 40, 15, 5},
                 {248, 20, 5, 15},
                 {249, 40, 25, 35},
                 {250, 25, 10, 10},
                 {252, 10, 10, 25},
                 {254, 10, 25, 10},
                 {251, 42, 32, 32},
                 {253, 35, 35, 45},
                 {255, 30, 45, 30}});
}

TEST_F(BigScrollerTest, PulseSwingsBetween20And40WithA40CallPeriod) {
  SetMessage(" ");
  // The sum of 60 holds from A's first peak onwards; before it B stands still while A climbs.
  for (int call = 1; call <= 21; ++call) picture::DrawScrollerColumn(1);
  for (int call = 22; call <= 300; ++call) {
    const std::int16_t a = picture::PulseLevelA;
    picture::DrawScrollerColumn(1);
    ASSERT_EQ(picture::PulseLevelA + picture::PulseLevelB, 60) << "call " << call;
    ASSERT_GE(picture::PulseLevelA, 20);
    ASSERT_LE(picture::PulseLevelA, 40);
    ASSERT_EQ(std::abs(picture::PulseLevelA - a), 1);
    // Call 21 + 40 m puts A back at 40.
    if ((call - 21) % 40 == 0) {
      ASSERT_EQ(picture::PulseLevelA, 40) << "call " << call;
    }
  }
}

}  // namespace

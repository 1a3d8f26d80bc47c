// ANSI art and BIN screens read as editors write them and viewers draw them,
// and turned into the colour-coded text the logo scene draws: each case is
// what a viewer would see in the logo scene, checked on the cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/pack/ansi_art.h"
#include "tests/resources/all_problems.h"

namespace resources {
namespace {

const std::string E = "\x1b[";

ByteVector Of(const std::string& text) {
  return {text.begin(), text.end()};
}

// A SAUCE record for 80-column art of `lines` lines, 128 bytes from "SAUCE00".
ByteVector Sauce(int lines, const std::string& title = "a title") {
  ByteVector record = Of("SAUCE00" + title + std::string(35 - title.size(), ' ') +
                         std::string(20, ' ') + std::string(20, ' ') + "19941201");
  record.insert(record.end(), {0, 0, 0, 0, 1, 1, 80, 0, static_cast<std::uint8_t>(lines), 0});
  record.resize(128, 0);
  return record;
}

ByteVector Join(ByteVector a, const ByteVector& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Cell At(const Art& art, int line, int column) {
  return art.rows.at(line - 1).at(column - 1);
}

TEST(AnsiArtTest, ColoursCursorMovesAndLineEndsLandInTheirCells) {
  struct Case {
    const char* what;
    std::string art;
    int line, column;
    Cell cell;
  };
  const Case cases[] = {
      {"bold yellow on blue", E + "0;1;33;44mA", 1, 1, {'A', 0x1E}},
      {"after a move right", E + "0;1;33;44mA" + E + "3CB", 1, 5, {'B', 0x1E}},
      {"a line end and red", "x\r\n" + E + "0;31mC", 2, 1, {'C', 0x04}},
      {"a place by row and column", E + "0;31m" + E + "2;5HD", 2, 5, {'D', 0x04}},
      {"bright red alone", E + "91mR", 1, 1, {'R', 0x0C}},
      // Bold on a bright colour stays that colour: it never spills into the background.
      {"bold bright red", E + "1;91mR", 1, 1, {'R', 0x0C}},
      {"bold bright white on green", E + "1;97;42mW", 1, 1, {'W', 0x2F}},
      {"inverse", E + "7;34mI", 1, 1, {'I', 0x10}},
      {"a write in column 80 moves on", std::string(81, 'x'), 2, 1, {'x', 0x07}},
      {"a move past column 80 stops there", E + "100Cz", 1, 80, {'z', 0x07}},
      {"a tab", "\tt", 1, 9, {'t', 0x07}},
      {"an erase paints its background", "ab" + E + "44m" + E + "K", 1, 80, {0x20, 0x17}},
      {"saved and restored", "a" + E + "s" + E + "3Bb" + E + "uc", 1, 2, {'c', 0x07}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Art art = ReadAnsiArt("L", Of(c.art));
    ASSERT_EQ(AllOf(art.problems), "");
    EXPECT_EQ(At(art, c.line, c.column), c.cell);
  }
  // A line end after a full line leaves a line empty, as viewers draw it.
  const Art full = ReadAnsiArt("L", Of(std::string(80, 'x') + "\r\ny"));
  ASSERT_EQ(full.rows.size(), 3u);
  EXPECT_EQ(At(full, 2, 1).character, 0x20);
  EXPECT_EQ(At(full, 3, 1).character, 'y');
}

// The record and what it describes stay off the screen, with or without the
// DOS end-of-file byte an editor writes before it.
TEST(AnsiArtTest, TheSauceRecordIsNeverDrawn) {
  const ByteVector art = Of(E + "0;32mhi\r\n");
  const ByteVector comment = Of("COMNT" + std::string(64, 'c'));
  ByteVector with_comment = Sauce(1);
  with_comment[104] = 1;
  const ByteVector cases[] = {
      Join(Join(art, {0x1A}), Sauce(1)),
      Join(art, Sauce(1)),
      Join(Join(art, comment), with_comment),
      Join(Join(Join(art, {0x1A}), comment), with_comment),
      Join(Join(art, {0x1A}), Of("anything after the end of file")),
  };
  for (const ByteVector& file : cases) {
    const Art read = ReadAnsiArt("L", file);
    ASSERT_EQ(AllOf(read.problems), "");
    EXPECT_EQ(read.rows.size(), 1u) << std::string(file.begin(), file.end());
    EXPECT_EQ(At(read, 1, 1), (Cell{'h', 0x02}));
    EXPECT_EQ(At(read, 1, 3), (Cell{0x20, 0x07}));
  }
}

// Art saved by an editor as UTF-8 draws as the code page 437 it was drawn
// in, never as the bytes of its UTF-8.
TEST(AnsiArtTest, ArtSavedAsUtf8IsReadBackIntoTheCodePage) {
  const Art art = ReadAnsiArt("L", Of(E + "0;36m\u2588\u2588\u2592 \u00b7\r\n\u2554\u2550"));
  ASSERT_EQ(AllOf(art.problems), "");
  EXPECT_EQ(At(art, 1, 1), (Cell{0xDB, 0x03}));
  EXPECT_EQ(At(art, 1, 2), (Cell{0xDB, 0x03}));
  EXPECT_EQ(At(art, 1, 3), (Cell{0xB1, 0x03}));
  EXPECT_EQ(At(art, 1, 5), (Cell{0xFA, 0x03}));
  EXPECT_EQ(At(art, 2, 1).character, 0xC9);
  EXPECT_EQ(At(art, 2, 2).character, 0xCD);
  EXPECT_EQ(At(art, 2, 3).character, 0x20);
  // Code page 437 bytes that are no UTF-8 are read as they stand.
  const Art cp437 = ReadAnsiArt("L", ByteVector{0xDB, 0xDB, 0xB1});
  ASSERT_EQ(AllOf(cp437.problems), "");
  EXPECT_EQ(At(cp437, 1, 2).character, 0xDB);
  // UTF-8 with a character the code page lacks is refused, saying why.
  EXPECT_EQ(
      AllOf(ReadAnsiArt("L", Of("ok\r\n\u2588\u263a\u2603")).problems),
      "L: line 2: the art is saved as UTF-8, and its character U+2603 (\u2603) is not in code "
      "page 437; save it as code page 437\n");
}

TEST(AnsiArtTest, WhatTheTextModeCannotShowIsRefusedWithItsPlace) {
  struct Case {
    std::string art;
    std::string problem;
  };
  const Case cases[] = {
      {E + "5;31mX",
       "L: line 1, column 1: blinking (or iCE colours' bright background) cannot be shown: the "
       "logo screens' colour codes never set the blink bit\n"},
      {E + "38;2;10;20;30mX",
       "L: line 1, column 1: 24-bit colour cannot be shown; the text mode has 16 colours\n"},
      {E + "38;5;200mX",
       "L: line 1, column 1: a 256-colour palette entry cannot be shown; the text mode has 16 "
       "colours\n"},
      {"\r\n" + E + "1;255;0;0tX",
       "L: line 2, column 1: 24-bit colour cannot be shown; the text mode has 16 colours\n"},
      {E + "101mX",
       "L: line 1, column 1: bright background 12 cannot be shown; backgrounds are 0 to 7\n"},
      {E + "7;1;34mX",
       "L: line 1, column 1: bright background 9 cannot be shown; backgrounds are 0 to 7\n"},
      {"ab" + E + "31zX", "L: line 1, column 3: escape sequence ESC[31z is not understood\n"},
      {"ab" + E + "3x1m", "L: line 1, column 3: escape sequence ESC[3x is not understood\n"},
      {"ab" + E + "31", "L: line 1, column 3: an escape sequence runs to the end of the file\n"},
      {E + "2000BX", "L: line 1001, column 1: the art runs far below the 25 lines of the screen\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AllOf(ReadAnsiArt("L", Of(c.art)).problems), c.problem) << c.art;
  }
}

ByteVector BinRow(std::uint8_t character, std::uint8_t attribute) {
  ByteVector row;
  for (int c = 0; c < 80; ++c) row.insert(row.end(), {character, attribute});
  return row;
}

TEST(BinArtTest, AScreenIsCellPairsEightyToARow) {
  ByteVector two_rows = Join(BinRow('Q', 0x4E), BinRow(0, 0x07));
  const Art art = ReadBinArt("L", two_rows);
  ASSERT_EQ(AllOf(art.problems), "");
  EXPECT_EQ(art.rows.size(), 1u);  // a blank last row is no part of the art
  EXPECT_EQ(At(art, 1, 80), (Cell{'Q', 0x4E}));

  // 0x1A is a character or a colour like any other byte of a cell.
  ByteVector eof = Join(BinRow(0x1A, 0x1A), BinRow('z', 0x1A));
  const Art with_eof = ReadBinArt("L", eof);
  ASSERT_EQ(AllOf(with_eof.problems), "");
  ASSERT_EQ(with_eof.rows.size(), 2u);
  EXPECT_EQ(At(with_eof, 1, 1), (Cell{0x1A, 0x1A}));
  EXPECT_EQ(At(with_eof, 2, 80), (Cell{'z', 0x1A}));

  // The record goes, with the end-of-file byte before it or without one.
  for (const ByteVector& file : {Join(Join(eof, {0x1A}), Sauce(2)), Join(eof, Sauce(2))}) {
    const Art read = ReadBinArt("L", file);
    ASSERT_EQ(AllOf(read.problems), "");
    EXPECT_EQ(read.rows, with_eof.rows);
  }
}

TEST(BinArtTest, RefusesWhatIsNoScreen) {
  ByteVector blink = BinRow(0x20, 0x07);
  blink[1] = 0x9E;
  ByteVector long_art;
  for (int r = 0; r < 26; ++r) long_art = Join(long_art, BinRow('x', 0x07));
  const std::pair<ByteVector, std::string> cases[] = {
      {blink,
       "L: line 1, column 1: attribute 0x9E blinks (or has iCE colours' bright background), which "
       "cannot be shown\n"},
      {ByteVector(158, 0x20),
       "L: 158 bytes: a .BIN screen is rows of 80 character and attribute "
       "pairs\n"},
      {{}, "L: 0 bytes: a .BIN screen is rows of 80 character and attribute pairs\n"},
      {long_art, "L: 26 lines: the art is more lines than the text screen's 25\n"},
  };
  for (const auto& [file, problem] : cases)
    EXPECT_EQ(AllOf(ReadBinArt("L", file).problems), problem);
}

std::vector<ArtRow> Rows(int count, Cell cell, int width = 80) {
  std::vector<ArtRow> rows(count);
  for (ArtRow& row : rows) std::fill_n(row.begin(), width, cell);
  return rows;
}

TEST(ColourCodedTest, RefusesWhatTheConsoleWouldScrollOrTakeAsACommand) {
  std::vector<ArtRow> bell = Rows(1, {0x20, 0x07});
  bell[0][0] = {0x07, 0x07};
  std::vector<ArtRow> cr = Rows(1, {0x20, 0x07});
  cr[0][3] = {0x0D, 0x1F};
  const std::pair<std::vector<ArtRow>, std::string> cases[] = {
      {Rows(25, {'x', 0x07}),
       "L: line 25, column 80: a character in column 80 of line 25 would scroll the screen\n"},
      {Rows(26, {'x', 0x07}, 10), "L: 26 lines: the text screen shows 25 lines\n"},
      {bell,
       "L: line 1, column 1: character 0x07 cannot be shown; the console takes it as a "
       "command\n"},
      {cr,
       "L: line 1, column 4: character 0x0D cannot be shown; the console takes it as a "
       "command\n"},
  };
  for (const auto& [rows, problem] : cases) {
    EXPECT_EQ(AllOf(ToColourCoded("L", rows).problems), problem);
  }
  // Full-width lines above the last are fine, and so is a blank in column 80 of line 25.
  std::vector<ArtRow> full = Rows(25, {'x', 0x02});
  full[24][79] = {0x20, 0x07};
  EXPECT_EQ(AllOf(ToColourCoded("L", full).problems), "");
}

}  // namespace
}  // namespace resources

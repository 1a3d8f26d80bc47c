/*
 * Holds the content built into the program to the checks and to fixed lengths, counts and order
 * lists, so that an edit which obeys the rules but alters a measure still fails. Most tests read
 * the embedded arrays directly. The logo screens are also drawn by the colour code writer on a
 * virtual PC, and the cursor and attribute it leaves are read back. The digest of the credit lines
 * is recomputed from the embedded strings and from altered copies.
 */
#include <gtest/gtest.h>

#include "tests/resources/all_problems.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "logo/colour_code_writer.h"
#include "machine/dos/console.h"
#include "machine/dos/hsc_module.h"
#include "resources/checks.h"
#include "resources/resources.h"
#include "tests/support/virtual_pc.h"

namespace resources {
namespace {

std::string TextOf(std::span<const std::uint8_t> bytes) {
  return {bytes.begin(), bytes.end()};
}

// The measures of our own content are pinned here: the scenes' timing follows
// from them, so a change of one is a deliberate edit of this file.
TEST(EmbeddedTest, MessagesKeepTheirRulesAndLengths) {
  constexpr std::size_t kLengths[3] = {200, 223, 214};
  for (int i = 0; i < 3; ++i) {
    const auto& message = ScrollMessages[i];
    EXPECT_EQ(message.length, kLengths[i]);
    EXPECT_EQ(AllOf(CheckScrollMessage("M", message.Text())), "");
    // The check above is given only the text, so the bytes of the array past the length are looked
    // at here and must be zero.
    EXPECT_TRUE(std::all_of(message.chars.begin() + message.length, message.chars.end(),
                            [](std::uint8_t b) { return b == 0; }));
  }
}

TEST(EmbeddedTest, TheGreetingSeparatorRunsOnFromMessageOneIntoTwo) {
  const std::string joined = TextOf(ScrollMessages[0].Text()) + TextOf(ScrollMessages[1].Text());
  // Takes the last six characters of message one and the first of message two. Message one must
  // therefore end in three blanks, # and two blanks, and message two must open with the third
  // blank after the #.
  EXPECT_EQ(joined.substr(ScrollMessages[0].length - 6, 7), "   #   ");
  // The second character of message two must already be text, so the gap is exactly three blanks
  // wide.
  EXPECT_EQ(TextOf(ScrollMessages[1].Text()).substr(1, 1).find_first_of(" #"), std::string::npos);
}

TEST(EmbeddedTest, CreditsLinesKeepTheirRulesAndShapes) {
  EXPECT_EQ(AllOf(CheckCreditsLine("CreditLine", CreditLine.Text())), "");
  EXPECT_EQ(AllOf(CheckCreditsLine("TitleLine", TitleLine.Text())), "");
  // The credit line's only high byte is the middle dot, its 38th character.
  EXPECT_EQ(CreditLine.length, 61);
  // Indexing the string counts from 1, unlike its chars array, so k is the character's place in
  // the line.
  for (std::size_t k = 1; k <= CreditLine.length; ++k) {
    EXPECT_EQ(CreditLine[k] >= 0x80, k == 38) << k;
  }
  EXPECT_EQ(CreditLine[38], 0xFA);
  // The title stands 8 blanks in.
  EXPECT_EQ(TitleLine.length, 36);
  // The search result counts from 0: 8 means the ninth character is the first that is not blank,
  // leaving 28 of the 36 for the title.
  EXPECT_EQ(TextOf(TitleLine.Text()).find_first_not_of(' '), 8u);
}

TEST(EmbeddedTest, TheDigestMatchesTheLinesAndNoticesAChange) {
  EXPECT_EQ(CreditsDigest, DigestOfCredits(CreditLine, TitleLine));
  machine::ShortString<81> changed = TitleLine;
  // Flips a single bit and leaves the length alone, so only the characters can make the digest
  // differ.
  changed.chars[20] ^= 0x01;
  EXPECT_NE(DigestOfCredits(CreditLine, changed), CreditsDigest);
  // Starts again from the embedded line, so that the length is the only difference in the next
  // comparison.
  changed = TitleLine;
  ++changed.length;  // a longer string with a blank tail
  EXPECT_NE(DigestOfCredits(CreditLine, changed), CreditsDigest);
  // The same two lines in the other order must give another digest.
  EXPECT_NE(DigestOfCredits(TitleLine, CreditLine), CreditsDigest);
}

TEST(EmbeddedTest, TheDigestStaysInsideADamagedString) {
  machine::ShortString<81> damaged = TitleLine;
  // The length byte now claims 255 characters in a string made for 81, so a digest that followed
  // it alone would read past the array.
  damaged.length = 255;
  EXPECT_NE(DigestOfCredits(CreditLine, damaged), CreditsDigest);
}

TEST(EmbeddedTest, PictureAndPaletteKeepTheirRules) {
  EXPECT_EQ(AllOf(CheckScenePaletteTable(ScenePaletteTable)), "");
  // One record for each of 11..164 but 159, in ascending order.
  std::vector<int> indices;
  for (const PaletteRecord& record : ScenePaletteTable) indices.push_back(record.index);
  std::vector<int> expected;
  for (int index = 11; index <= 164; ++index) {
    if (index != 159) expected.push_back(index);
  }
  EXPECT_EQ(indices, expected);
  // The rows lie one after another in memory, so a span from the first pixel covers the whole
  // picture. This check also ties the two items together: with no record for 159, a pixel of that
  // index would be refused.
  EXPECT_EQ(AllOf(CheckScenePicture(kPictureColumns, kPictureRows,
                                    {&ScenePicture[0][0], kPictureRows * kPictureColumns},
                                    ScenePaletteTable)),
            "");
}

TEST(EmbeddedTest, ThePictureUsesEveryPaletteEntryAndTheColoursAreMuted) {
  std::set<int> used;
  for (const auto& row : ScenePicture) used.insert(std::begin(row), std::end(row));
  // 0 is the transparent pixel and has no palette entry.
  used.erase(0);
  // The table has 153 records, 11 to 164 without 159, and the test above lets no pixel use an
  // index that lacks one. Counting 153 different values is therefore enough to show that each
  // entry is used.
  EXPECT_EQ(used.size(), 153u);
  for (const PaletteRecord& record : ScenePaletteTable) {
    EXPECT_LE(std::max({record.r, record.g, record.b}), 35) << int(record.index);
  }
}

TEST(EmbeddedTest, BothPictureBandsHoldLettering) {
  // Counts the pixels that are not transparent in rows first to last, both included. The two calls
  // cover the bands above and below the clear row 45.
  auto lit_in = [](std::size_t first, std::size_t last) {
    std::size_t count = 0;
    for (std::size_t r = first; r <= last; ++r) {
      count += std::count_if(std::begin(ScenePicture[r]), std::end(ScenePicture[r]),
                             [](std::uint8_t b) { return b != 0; });
    }
    return count;
  };
  EXPECT_GT(lit_in(3, 44), 1500u);
  EXPECT_GT(lit_in(46, 89), 1500u);
}

// Counts CRs and LFs up to the terminator, and the LFs that follow a CR.
struct LineBreaks {
  int crs = 0, lfs = 0, lfs_after_cr = 0;
};

LineBreaks CountLineBreaks(std::span<const std::uint8_t> screen) {
  LineBreaks counts;
  for (std::size_t i = 0; i < screen.size() && screen[i] != 0xFF; ++i) {
    if (screen[i] == 0x40) {
      // With the loop's own step this passes four bytes: the @, two digits and the character they
      // colour. A 0x0D or 0x0A in that character slot is thus not counted as a line break.
      i += 3;  // a colour code and its character slot
    } else if (screen[i] == 0x0D) {
      ++counts.crs;
    } else if (screen[i] == 0x0A) {
      ++counts.lfs;
      // Adds 1 when the byte before is a CR; the test of i keeps a leading LF from looking before
      // the span.
      counts.lfs_after_cr += i > 0 && screen[i - 1] == 0x0D;
    }
  }
  return counts;
}

class EmbeddedLogoTest : public testing_support::VirtualPcTest {};

// Where the writer leaves cursor and attribute matters to the logo scene:
// LogoScreenB's blanks take the attribute LogoScreenA leaves.
TEST_F(EmbeddedLogoTest, LogoScreensKeepTheirRulesSizesAndEndStates) {
  struct Screen {
    const char* name;
    std::span<const std::uint8_t> text;
    std::size_t terminator;  // 1-based
    int crs, lfs, end_column, end_row;
    std::uint8_t end_attribute;
  };
  const Screen screens[] = {
      {"LogoScreenA", LogoScreenA, 2903, 23, 21, 1, 24, 0x08},
      {"LogoScreenB", LogoScreenB, 1924, 20, 20, 5, 21, 0x0B},
  };
  EXPECT_EQ(LogoScreenA.size(), 2904u);
  EXPECT_EQ(LogoScreenB.size(), 1924u);
  for (const Screen& screen : screens) {
    SCOPED_TRACE(screen.name);
    EXPECT_EQ(AllOf(CheckLogoScreen(screen.name, screen.text)), "");
    const LineBreaks breaks = CountLineBreaks(screen.text);
    EXPECT_EQ(breaks.crs, screen.crs);
    EXPECT_EQ(breaks.lfs, screen.lfs);
    // Equal counts mean that no LF stands without a CR before it. The reverse does not hold:
    // LogoScreenA has 23 CRs but 21 LFs.
    EXPECT_EQ(breaks.lfs_after_cr, screen.lfs);
    EXPECT_EQ(screen.text[screen.terminator - 1], 0xFF);
    // LogoScreenA has one byte after its terminator, which must be zero. In LogoScreenB the
    // terminator is the last byte, so the range is empty and this passes.
    EXPECT_TRUE(std::all_of(screen.text.begin() + screen.terminator, screen.text.end(),
                            [](std::uint8_t b) { return b == 0; }));

    machine::ClearTextScreen();
    logo::WriteColourCoded(screen.text);
    EXPECT_EQ(machine::CursorColumn(), screen.end_column);
    // Line feeds alone take LogoScreenB from row 1 to row 21. LogoScreenA's 21 reach only row 22,
    // and the other two rows come from lines that run on past column 80.
    EXPECT_EQ(machine::CursorRow(), screen.end_row);
    EXPECT_EQ(machine::CurrentAttribute(), screen.end_attribute);
  }
}

// Our songs' measures: the lengths of the two scenes' music are set by them.
TEST(EmbeddedTest, SongsKeepTheirLayoutAndMeasures) {
  struct Song {
    const char* name;
    std::span<const std::uint8_t> module;
    std::vector<std::uint8_t> order;
    int instruments;
  };
  const Song songs[] = {
      {"SongOne", SongOne, {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 12, 13, 5, 6, 7, 3}, 7},
      {"SongTwo", SongTwo, {0, 0, 1, 0, 2, 2}, 8},
  };
  for (const Song& song : songs) {
    EXPECT_EQ(AllOf(CheckSong(song.name, song.module)), "");
    const auto order = song.module.subspan(machine::kHscOrderOffset, machine::kHscOrderBytes);
    // The order list is a field of fixed size, and the part in use stops at the end mark. Without
    // a mark the whole field would be compared and fail.
    const auto end = std::find(order.begin(), order.end(), machine::kHscOrderEnd);
    EXPECT_EQ(std::vector<std::uint8_t>(order.begin(), end), song.order) << song.name;
    // Patterns count from 0, so the highest number plus one is how many the module must hold: 14
    // for SongOne, 3 for SongTwo.
    const std::size_t patterns = *std::max_element(song.order.begin(), song.order.end()) + 1u;
    // Every pattern is played, and one byte 0x00 follows the last.
    EXPECT_EQ(song.module.size(),
              machine::kHscPatternOffset + patterns * machine::kHscPatternBytes + 1)
        << song.name;
    EXPECT_EQ(song.module.back(), 0x00) << song.name;
    int instruments = 0;
    for (std::size_t n = 0; n < machine::kHscInstruments; ++n) {
      const auto record =
          song.module.subspan(n * machine::kHscInstrumentBytes, machine::kHscInstrumentBytes);
      // An instrument slot counts as used when at least one of its bytes is not zero.
      instruments += std::any_of(record.begin(), record.end(), [](std::uint8_t b) { return b; });
    }
    EXPECT_EQ(instruments, song.instruments) << song.name;
  }
}

}  // namespace
}  // namespace resources

/*
 * Feeds short colour-coded texts to logo::WriteColourCoded on a virtual machine and compares the
 * window byte for byte with a picture built from a table. A case lists the cells its text should
 * write; elsewhere blanks are expected, so a stray write fails as surely as a missing one. Memory
 * is dirtied, the cursor moved and the attribute set before the call, because the writer starts
 * from the console's colours but must clear the window and begin at the top left by itself.
 */
#include "logo/colour_code_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/dos/console.h"
#include "machine/hardware/display_adapter.h"
#include "tests/support/virtual_pc.h"

namespace {

constexpr int kWindowBytes = 80 * 25 * 2;

struct Cell {
  int column, row;  // 1-based, as the console counts
  char character;
  std::uint8_t attribute;
};

struct WriterCase {
  const char* name;
  std::string text;  // passed as a buffer of exactly its size
  std::uint8_t entry_attribute;
  std::vector<Cell> written;  // every other window cell: a blank in entry_attribute
  int cursor_column, cursor_row;
  // Can change even when nothing is drawn in it: "a@1" stops after the background digit, yet turns
  // 0x07 into 0x17.
  std::uint8_t attribute_after;
};

void PrintTo(const WriterCase& c, std::ostream* os) {
  *os << c.name;
}

// Blink is reached through a foreground above 15. For 0xAC the background call gets 10, which acts
// as 2, and the foreground call gets 12 + 16 = 28.
void SetAttribute(std::uint8_t a) {
  machine::SetBackground(static_cast<std::uint8_t>(a >> 4));
  machine::SetForeground(static_cast<std::uint8_t>((a & 0x0F) | ((a & 0x80) ? 16 : 0)));
}

std::string Lines(int line_breaks) {
  return std::string(static_cast<std::size_t>(line_breaks), '\r');
}

// Joined with + because a hex escape takes in the hex digits after it, as the "cd" of one case
// would be. Must stand above kCases, whose initializers use it.
const std::string kFF = "\xFF";

// The wrap case rests on a line counter of one byte: from 1, 255 breaks bring it to 0 while the
// cursor stays on row 25, and three more bring it to 3, so 'b' lands on row 3. A foreground digit
// clears blink; a background digit alone keeps it, so 0x8F with "@3" becomes 0xBF.
const WriterCase kCases[] = {
    {"CodeWithTwoDigits", "@1Ex", 0x87, {{1, 1, 'x', 0x1E}}, 2, 1, 0x1E},
    {"BackgroundDigitsAboveSevenWrap", "@9Ex", 0x07, {{1, 1, 'x', 0x1E}}, 2, 1, 0x1E},
    {"HighestDigits", "@FFx@F0y", 0x00, {{1, 1, 'x', 0x7F}, {2, 1, 'y', 0x70}}, 3, 1, 0x70},
    {"LowerCaseIsNoDigit", "@0ax", 0xAC, {{1, 1, 'x', 0x8C}}, 2, 1, 0x8C},
    {"BytesNextToTheDigitRangesAreNoDigits",
     "@:Gx@/@y",
     0x15,
     {{1, 1, 'x', 0x15}, {2, 1, 'y', 0x15}},
     3,
     1,
     0x15},
    {"BackgroundAloneKeepsBlink", "@3zx", 0x8F, {{1, 1, 'x', 0xBF}}, 2, 1, 0xBF},
    {"ControlBytesInDigitPlacesAreConsumed", "@\r\nx", 0x07, {{1, 1, 'x', 0x07}}, 2, 1, 0x07},
    {"CrInTheCharacterSlotReturnsOnTheSameLine",
     "ABC@1E\rx\ry",
     0x07,
     {{1, 1, 'x', 0x1E}, {2, 1, 'B', 0x07}, {3, 1, 'C', 0x07}, {1, 2, 'y', 0x1E}},
     2,
     2,
     0x1E},
    {"AtInTheCharacterSlotIsACharacter",
     "@1E@2A",
     0x07,
     {{1, 1, '@', 0x1E}, {2, 1, '2', 0x1E}, {3, 1, 'A', 0x1E}},
     4,
     1,
     0x1E},
    {"LfIsNeverWritten",
     "a\r\nb\n\nc@1E\nd",
     0x07,
     {{1, 1, 'a', 0x07}, {1, 2, 'b', 0x07}, {2, 2, 'c', 0x07}, {3, 2, 'd', 0x1E}},
     4,
     2,
     0x1E},
    {"TextBeginningWithCrStartsOnLineTwo", "\rq", 0x07, {{1, 2, 'q', 0x07}}, 2, 2, 0x07},
    {"LineBreakFromLine25LeavesTheCursor",
     Lines(24) + "x\ry\r\r\rz",
     0x07,
     {{1, 25, 'x', 0x07}, {2, 25, 'y', 0x07}, {3, 25, 'z', 0x07}},
     4,
     25,
     0x07},
    {"LineCounterWrapsAt256",
     Lines(255) + "a" + Lines(3) + "b",
     0x07,
     {{1, 25, 'a', 0x07}, {1, 3, 'b', 0x07}},
     2,
     3,
     0x07},
    {"TerminatorEndsTheText",
     "ab" + kFF + "cd",
     0x07,
     {{1, 1, 'a', 0x07}, {2, 1, 'b', 0x07}},
     3,
     1,
     0x07},
    // Texts that are not well-formed: the first 0xFF ends them wherever it
    // stands, and so does the end of the buffer.
    {"TerminatorFirstIsAnEmptyText", kFF + "x", 0x2E, {}, 1, 1, 0x2E},
    {"TerminatorAsBackgroundDigit", "@" + kFF + "1Ex", 0x07, {}, 1, 1, 0x07},
    {"TerminatorAsForegroundDigit", "@3" + kFF + "x", 0x07, {}, 1, 1, 0x37},
    {"TerminatorInTheCharacterSlot", "@3A" + kFF + "x", 0x07, {}, 1, 1, 0x3A},
    {"NoTerminatorEndsWithTheBuffer",
     "ab",
     0x07,
     {{1, 1, 'a', 0x07}, {2, 1, 'b', 0x07}},
     3,
     1,
     0x07},
    {"BufferEndingInACode", "a@1", 0x07, {{1, 1, 'a', 0x07}}, 2, 1, 0x17},
    {"EmptyBuffer", "", 0x4F, {}, 1, 1, 0x4F},
};

class ColourCodeWriterTest : public testing_support::VirtualPcTest,
                             public ::testing::WithParamInterface<WriterCase> {};

TEST_P(ColourCodeWriterTest, DrawsTheWindow) {
  const WriterCase& c = GetParam();
  std::uint8_t* memory = machine::TextMemory();
  // Leftovers the clear must remove, and a row below the window it must keep.
  std::fill_n(memory, kWindowBytes + 160, std::uint8_t{0x5A});
  machine::PlaceCursor(40, 12);
  SetAttribute(c.entry_attribute);
  // Exactly the text's bytes, so that a read past them is an overflow.
  const std::vector<std::uint8_t> text(c.text.begin(), c.text.end());

  logo::WriteColourCoded(text);

  std::vector<std::uint8_t> expected(kWindowBytes);
  for (int i = 0; i < kWindowBytes; i += 2) {
    expected[i] = 0x20;
    expected[i + 1] = c.entry_attribute;
  }
  for (const Cell& cell : c.written) {
    // Two bytes a cell, character first: column 3, row 2 is (80 + 3 - 1) * 2 = 164.
    const int offset = ((cell.row - 1) * 80 + cell.column - 1) * 2;
    expected[offset] = static_cast<std::uint8_t>(cell.character);
    expected[offset + 1] = cell.attribute;
  }
  EXPECT_EQ(std::vector<std::uint8_t>(memory, memory + kWindowBytes), expected);
  EXPECT_TRUE(std::all_of(memory + kWindowBytes, memory + kWindowBytes + 160,
                          [](std::uint8_t b) { return b == 0x5A; }));
  EXPECT_EQ(machine::CursorColumn(), c.cursor_column);
  EXPECT_EQ(machine::CursorRow(), c.cursor_row);
  EXPECT_EQ(machine::CurrentAttribute(), c.attribute_after);
}

// GoogleTest accepts just letters, digits and underscores in these names and needs them unique,
// which binds the name field of new cases.
INSTANTIATE_TEST_SUITE_P(Cases, ColourCodeWriterTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

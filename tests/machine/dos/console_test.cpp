/*
 * Drives the console functions on a virtual machine and checks what they leave in text memory, the
 * cursor, the attribute, the key queue and the clock. The functions take no machine argument; they
 * act on the one in scope, so tests reach shared state through them and through the fixture's pc.
 * Start-up comes before the clear, since it picks the attribute the clear fills with. Ctrl-Break
 * is only noted when pressed: the program ends at a later key read or write, and ExitCodeOf turns
 * that exit into a value to compare.
 */
#include "machine/dos/console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "machine/dos/music_player.h"
#include "machine/dos/runtime_state.h"
#include "machine/hardware/display_adapter.h"
#include "machine/hardware/key_words.h"
#include "tests/support/virtual_pc.h"

namespace {

using testing_support::ExitCodeOf;

class ConsoleTest : public testing_support::VirtualPcTest {
 protected:
  void SetUp() override {
    machine::ConsoleStartup();
    machine::ClearTextScreen();
  }
  // A row is 160 bytes and a cell two, character first: column 3, row 2 is at 160 + 4 = 164, its
  // attribute at 165.
  std::uint8_t CharAt(int column, int row) {
    return machine::TextMemory()[(row - 1) * 160 + (column - 1) * 2];
  }
  std::uint8_t AttributeAt(int column, int row) {
    return machine::TextMemory()[(row - 1) * 160 + (column - 1) * 2 + 1];
  }
};

struct TeletypeCase {
  const char* name;
  int start_column, start_row;
  std::vector<std::uint8_t> bytes;
  int column, row;  // where the cursor ends
};

// The cases share one screen, so each places the cursor first and none depends on the one before.
// Row 25 is the edge to watch: 'x' at column 80 would wrap to row 26, so the screen scrolls and
// the cursor ends at column 1, row 25.
TEST_F(ConsoleTest, TeletypeMovesTheCursorAsTheRulesSay) {
  const TeletypeCase cases[] = {
      {"character advances", 5, 3, {'x'}, 6, 3},
      {"CR returns to column 1", 40, 7, {13}, 1, 7},
      {"LF goes down keeping the column", 40, 7, {10}, 40, 8},
      {"BS goes left", 40, 7, {8}, 39, 7},
      {"BS stops at column 1", 1, 7, {8}, 1, 7},
      {"bell moves nothing", 12, 4, {7}, 12, 4},
      {"column 80 wraps to the next row", 80, 10, {'x'}, 1, 11},
      {"LF on row 25 stays on row 25", 3, 25, {10}, 3, 25},
      {"wrap on row 25 scrolls and stays", 80, 25, {'x'}, 1, 25},
  };
  for (const auto& c : cases) {
    machine::PlaceCursor(static_cast<std::uint8_t>(c.start_column),
                         static_cast<std::uint8_t>(c.start_row));
    for (std::uint8_t b : c.bytes) machine::PutChar(b);
    EXPECT_EQ(machine::CursorColumn(), c.column) << c.name;
    EXPECT_EQ(machine::CursorRow(), c.row) << c.name;
  }
}

TEST_F(ConsoleTest, ControlBytesAreNotWritten) {
  machine::PlaceCursor(10, 5);
  // From column 10, row 5, CR goes to column 1 and LF to row 6, where BS and the bell stay put. A
  // control byte written as a character would therefore show on row 5 or 6.
  for (std::uint8_t b : {13, 10, 8, 7}) machine::PutChar(b);
  for (int x = 1; x <= 80; ++x) {
    EXPECT_EQ(CharAt(x, 5), 0x20);
    EXPECT_EQ(CharAt(x, 6), 0x20);
  }
}

TEST_F(ConsoleTest, ScrollingBlanksTheLastRowInTheCurrentAttribute) {
  machine::PlaceCursor(1, 2);
  machine::PutChar('A');
  machine::SetBackground(1);
  machine::PlaceCursor(1, 25);
  machine::PutChar(10);
  EXPECT_EQ(CharAt(1, 1), 'A');
  // Background 1 over the start-up foreground 7. The row that scrolls in takes the attribute of
  // the moment, not the one the screen was cleared with.
  EXPECT_EQ(AttributeAt(1, 25), 0x17);
  EXPECT_EQ(CharAt(1, 25), 0x20);
}

TEST_F(ConsoleTest, WritesFillCellsWithTheCurrentAttribute) {
  machine::SetForeground(14);
  machine::SetBackground(1);
  machine::PlaceCursor(3, 2);
  machine::PutChar(0xDB);
  EXPECT_EQ(CharAt(3, 2), 0xDB);
  EXPECT_EQ(AttributeAt(3, 2), 0x1E);
}

TEST_F(ConsoleTest, PlaceCursorOutsideTheWindowIsIgnored) {
  machine::PlaceCursor(7, 9);
  // One bad coordinate rejects the whole call: {5, 26} must not move the cursor to column 5, nor
  // be clamped to row 25.
  for (auto [x, y] : {std::pair{0, 5}, {81, 5}, {5, 0}, {5, 26}, {255, 255}}) {
    machine::PlaceCursor(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y));
  }
  EXPECT_EQ(machine::CursorColumn(), 7);
  EXPECT_EQ(machine::CursorRow(), 9);
}

TEST_F(ConsoleTest, AttributeRules) {
  struct Case {
    const char* name;
    std::uint8_t before;
    bool foreground;
    std::uint8_t value;
    std::uint8_t after;
  };
  const Case cases[] = {
      {"foreground keeps the background", 0x35, true, 9, 0x39},
      {"foreground clears blink", 0xB5, true, 2, 0x32},
      {"foreground above 15 blinks", 0x10, true, 17, 0x91},
      {"background keeps foreground and blink", 0x8E, false, 3, 0xBE},
      {"background 8..15 acts as 0..7", 0x0E, false, 9, 0x1E},
  };
  for (const auto& c : cases) {
    // Reach the "before" attribute through the operations themselves.
    machine::SetBackground(static_cast<std::uint8_t>((c.before >> 4) & 7));
    // A foreground below 16 also clears blink left by the previous case, so the next line can add
    // it afresh. For 0xB5 the calls are background 3, foreground 5, then 5 + 16 = 21.
    machine::SetForeground(static_cast<std::uint8_t>(c.before & 0x0F));
    if (c.before & 0x80) machine::SetForeground(static_cast<std::uint8_t>((c.before & 0x0F) + 16));
    ASSERT_EQ(machine::CurrentAttribute(), c.before) << c.name;
    if (c.foreground) {
      machine::SetForeground(c.value);
    } else {
      machine::SetBackground(c.value);
    }
    EXPECT_EQ(machine::CurrentAttribute(), c.after) << c.name;
  }
}

TEST_F(ConsoleTest, StartupTakesTheAttributeUnderTheCursorWithoutBlink) {
  machine::TextMemory()[1] = 0x9F;  // blinking white on blue at column 1, row 1
  machine::PlaceCursor(1, 1);
  // Must follow the two lines above, as start-up reads the cell under the cursor. Dropping the
  // blink bit turns 0x9F into 0x1F.
  machine::ConsoleStartup();
  EXPECT_EQ(machine::StartupAttribute(), 0x1F);
  EXPECT_EQ(machine::CurrentAttribute(), 0x1F);
  machine::ClearTextScreen();
  EXPECT_EQ(AttributeAt(80, 25), 0x1F);
}

TEST_F(ConsoleTest, StartupSetsTheColourTextModeFromGraphics) {
  machine::SetVideoMode(0x13);
  machine::ConsoleStartup();
  EXPECT_EQ(pc.vga().Mode(), 3);
}

TEST_F(ConsoleTest, EnterColourTextRestoresTheStartupAttribute) {
  // Colours other than the start-up ones, so that the last check can't pass on an attribute simply
  // left alone.
  machine::SetForeground(12);
  machine::SetBackground(2);
  machine::SetVideoMode(0x13);
  machine::EnterColourText();
  EXPECT_EQ(pc.vga().Mode(), 3);
  EXPECT_EQ(machine::CurrentAttribute(), machine::StartupAttribute());
}

TEST_F(ConsoleTest, ExtendedKeyLeavesItsScanCodePending) {
  pc.PressKey(machine::kKeyUp);
  EXPECT_TRUE(machine::KeyWaiting());
  EXPECT_EQ(machine::TakeKey(), 0);
  // One key press serves two reads, 0 and then the scan code, so a caller that gets 0 must read
  // again before it looks for another key.
  EXPECT_TRUE(machine::KeyWaiting());
  EXPECT_EQ(machine::TakeKey(), 0x48);
  EXPECT_FALSE(machine::KeyWaiting());
}

TEST_F(ConsoleTest, OrdinaryKeyGivesItsCharacter) {
  pc.PressKey(machine::kKeySpace);
  EXPECT_EQ(machine::TakeKey(), ' ');
  EXPECT_FALSE(machine::KeyWaiting());
}

TEST_F(ConsoleTest, TakeKeyWaitsOnTheClockForAKey) {
  pc.ScheduleKeys({{250 * machine::kNanosPerMs, false, machine::LetterKey('a')}});
  EXPECT_EQ(machine::TakeKey(), 'a');
  EXPECT_GE(Now(), 250 * machine::kNanosPerMs);
  // The 2 ms above the key's time leave room for the wait to notice it.
  EXPECT_LT(Now(), 252 * machine::kNanosPerMs);
}

TEST_F(ConsoleTest, CtrlBreakEndsTheProgramAtTheNextKeyRead) {
  machine::PlaceCursor(1, 4);
  // Queued ahead of the break, yet never returned: the read ends the program first, and the queue
  // is found empty afterwards.
  pc.PressKey(machine::LetterKey('a'));
  pc.PressCtrlBreak();
  // Asking whether a key waits does not act on the break; the program is still running here.
  EXPECT_TRUE(machine::KeyWaiting());
  EXPECT_EQ(ExitCodeOf([] { machine::TakeKey(); }), 255);
  EXPECT_EQ(CharAt(1, 4), '^');
  EXPECT_EQ(CharAt(2, 4), 'C');
  // The row after "^C" shows that a line end was written too.
  EXPECT_EQ(machine::CursorRow(), 5);
  EXPECT_FALSE(pc.keyboard().HasKey());
}

TEST_F(ConsoleTest, CtrlBreakEndsTheProgramAtTheNextWrite) {
  pc.PressCtrlBreak();
  EXPECT_EQ(ExitCodeOf([] { machine::PutChar('x'); }), 255);
}

TEST_F(ConsoleTest, CtrlBreakStopsAPlayingSongAndOnlyThen) {
  // The smallest module the player takes: one empty pattern, played over and over.
  static const auto song = [] {
    std::array<std::uint8_t, 1587 + 1152 + 1> module{};
    // Byte 1536 stays 0 and so names pattern 0; the fill covers 1537 to 1586, up to where the 1152
    // bytes begin.
    std::fill_n(module.begin() + 1537, 50, 0xFF);  // the order list ends after pattern 0
    return module;
  }();
  machine::StartSong(song.data());
  // Without this, the later check that the music stopped would also pass for a song that never
  // started.
  ASSERT_TRUE(machine::RuntimeOf(pc).music.Playing());
  pc.PressCtrlBreak();
  EXPECT_EQ(ExitCodeOf([] { machine::PutLineEnd(); }), 255);
  EXPECT_FALSE(machine::RuntimeOf(pc).music.Playing());

  // With nothing playing the exit still works and StopSong has nothing to do.
  machine::ConsoleStartup();
  pc.PressCtrlBreak();
  EXPECT_EQ(ExitCodeOf([] { machine::PutChar('y'); }), 255);
}

TEST_F(ConsoleTest, PauseSleepsOnTheMachineClock) {
  machine::Nanos start = Now();
  machine::PauseMs(450);
  // Equality holds because virtual time moves by just the pause asked for.
  EXPECT_EQ(Now() - start, 450 * machine::kNanosPerMs);
  machine::PauseMs(0);
  EXPECT_EQ(Now() - start, 450 * machine::kNanosPerMs);
}

TEST_F(ConsoleTest, CopyBytesHandlesOverlapBothWays) {
  std::uint8_t* fb = machine::FrameBuffer();
  for (int i = 0; i < 10; ++i) fb[i] = static_cast<std::uint8_t>(i);
  // The source comes first, then the destination. Copying from the high end here would smear 8
  // down to fb[0].
  machine::CopyBytes(fb + 1, fb, 8);  // left, as the text bands move
  EXPECT_EQ(fb[0], 1);
  EXPECT_EQ(fb[7], 8);
  for (int i = 0; i < 10; ++i) fb[i] = static_cast<std::uint8_t>(i);
  machine::CopyBytes(fb, fb + 2, 8);  // right
  EXPECT_EQ(fb[2], 0);
  // A plain forward copy would read bytes it had already overwritten and leave 1 here instead of
  // 7.
  EXPECT_EQ(fb[9], 7);
}

// Each machine has a console of its own: a program on a new machine that
// does not start its console finds none of the last one's colours, keys or
// break.
TEST(ConsoleOfEachMachine, ANewMachineInheritsNothingFromTheLast) {
  {
    machine::Pc last(machine::Pc::TimeBase::kVirtual);
    machine::PcScope scope(last);
    // A colour other than 0, so that anything carried over to the next machine would show.
    machine::TextMemory()[1] = 0x1F;
    machine::ConsoleStartup();
    machine::SetForeground(14);
    last.PressKey(machine::kKeyUp);
    ASSERT_EQ(machine::TakeKey(), 0);  // its scan code stays pending
    last.PressCtrlBreak();
  }
  machine::Pc next(machine::Pc::TimeBase::kVirtual);
  machine::PcScope scope(next);
  EXPECT_EQ(machine::CurrentAttribute(), 0);
  EXPECT_EQ(machine::StartupAttribute(), 0);
  EXPECT_FALSE(machine::KeyWaiting());
  // The program's exit travels as an exception, so a break inherited from the last machine would
  // throw here.
  EXPECT_NO_THROW(machine::PutChar('x'));
  EXPECT_EQ(machine::TextMemory()[1], 0);

  // Its own start-up takes its own screen's colours and its own break.
  machine::TextMemory()[3] = 0x2A;
  // Column 2, because its attribute is the byte at offset 3 set above.
  machine::PlaceCursor(2, 1);
  machine::ConsoleStartup();
  EXPECT_EQ(machine::StartupAttribute(), 0x2A);
  next.PressCtrlBreak();
  EXPECT_EQ(ExitCodeOf([] { machine::PutChar('y'); }), 255);
}

TEST(RealArithmetic, TruncatesTowardZero) {
  EXPECT_EQ(machine::RealTruncate(4.99), 4);
  EXPECT_EQ(machine::RealTruncate(-4.99), -4);
  EXPECT_EQ(machine::RealTruncate(machine::RealMultiply(machine::RealSine(0.0), 5)), 0);
  EXPECT_EQ(machine::RealCompare(6.2, 6.2), 0);
  // The sum is about 6.21, and 1 means that the first operand is the greater.
  EXPECT_EQ(machine::RealCompare(machine::RealAdd(6.12, 0.09), 6.2), 1);
}

}  // namespace

/*
 * Checks the screen dump as a string, then its printing to a stream. The tests write straight into
 * a Vga's text memory, two bytes a cell with the character first, and DumpTextScreen supplies the
 * text that PrintLastScreen is expected to write.
 */
#include "host/display/text_screen_dump.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

TEST(TextScreenDump, PrintsCodePage437AsUtf8UpToTheCursor) {
  machine::Vga vga;
  std::uint8_t* text = vga.TextMemory();
  const std::uint8_t line[] = {0xFE, ' ', 'H', 0x82, 0xDB, 0xB0};
  for (int i = 0; i < 6; ++i) text[2 * i] = line[i];
  // The location counts cells, so 160 is two rows of 80 and fits the low byte alone. The empty
  // second row gives the second line end.
  vga.Out(0x3D4, machine::kCrtcCursorLocationLow);
  vga.Out(0x3D5, 160);  // row 3
  EXPECT_EQ(host::DumpTextScreen(vga, false), "\u25A0 H\u00E9\u2588\u2591\n\n");
}

TEST(TextScreenDump, ColoursFollowTheAttributes) {
  machine::Vga vga;
  vga.TextMemory()[0] = 'A';
  // The low half, 12, is the bright red foreground, 91; the high half, 1, is the blue background,
  // 44.
  vga.TextMemory()[1] = 0x1C;  // light red on blue
  vga.TextMemory()[3] = 0x10;  // a blank on blue still shows
  EXPECT_EQ(host::DumpTextScreen(vga, true), "\x1b[91;44mA\x1b[30;44m \x1b[0m\n");
}

// What is left on the terminal after a run: the screen of a program that
// exited in text mode, and nothing else.
TEST(LastScreen, PrintedOnlyForAProgramThatExitedInTextMode) {
  using Reason = machine::ProgramEnd::Reason;
  struct Case {
    Reason reason;
    std::uint8_t mode;
    bool printed;
  } cases[] = {
      {Reason::kExit, 0x03, true},
      {Reason::kExit, 0x13, false},
      {Reason::kPowerOff, 0x03, false},
      {Reason::kTimeLimit, 0x03, false},
  };
  for (const Case& c : cases) {
    machine::Vga vga;
    vga.SetMode(c.mode);
    vga.TextMemory()[0] = 'A';
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    // Having nothing to print still counts as success.
    EXPECT_TRUE(host::PrintLastScreen({255, c.reason}, vga, out));
    std::rewind(out);
    std::string printed;
    for (int ch; (ch = std::fgetc(out)) != EOF;) printed += static_cast<char>(ch);
    std::fclose(out);
    EXPECT_EQ(printed, c.printed ? host::DumpTextScreen(vga, false) : "")
        << "reason " << static_cast<int>(c.reason) << ", mode " << int{c.mode};
  }
}

TEST(LastScreen, AScreenThatCannotBeWrittenIsAFailure) {
  machine::Vga vga;
  vga.TextMemory()[0] = 'A';
  // Writes to this device fail for lack of space. Stdio buffers so short a text, so the error
  // shows only if it is flushed before PrintLastScreen returns.
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  const host::Result<> printed = host::PrintLastScreen({0}, vga, full);
  ASSERT_FALSE(printed);
  EXPECT_EQ(printed.error(),
            "cannot write the last screen to standard output: No space left on device");
  std::fclose(full);
}

}  // namespace

#include "host/display/text_screen_dump.h"

#include <gtest/gtest.h>

namespace {

TEST(TextScreenDump, PrintsCodePage437AsUtf8UpToTheCursor) {
  machine::Vga vga;
  std::uint8_t* text = vga.TextMemory();
  const std::uint8_t line[] = {0xFE, ' ', 'H', 0x82, 0xDB, 0xB0};
  for (int i = 0; i < 6; ++i) text[2 * i] = line[i];
  vga.Out(0x3D4, machine::kCrtcCursorLocationLow);
  vga.Out(0x3D5, 160);  // row 3
  EXPECT_EQ(host::DumpTextScreen(vga, false), "\u25A0 H\u00E9\u2588\u2591\n\n");
}

TEST(TextScreenDump, ColoursFollowTheAttributes) {
  machine::Vga vga;
  vga.TextMemory()[0] = 'A';
  vga.TextMemory()[1] = 0x1C;  // light red on blue
  vga.TextMemory()[3] = 0x10;  // a blank on blue still shows
  EXPECT_EQ(host::DumpTextScreen(vga, true), "\x1b[91;44mA\x1b[30;44m \x1b[0m\n");
}

}  // namespace

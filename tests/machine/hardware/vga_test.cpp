/*
 * Drives the display adapter through its ports and through the machine's helper calls, then reads
 * back palette entries, CRTC registers and video memory. Values written one way are mostly read
 * the other way, so ports and helpers must agree on one state. The last test needs no machine and
 * compares glyph bytes in the ROM tables.
 */
#include <gtest/gtest.h>

#include "machine/hardware/display_adapter.h"
#include "machine/hardware/rom.h"
#include "tests/support/virtual_pc.h"

namespace {

using machine::PaletteEntry;
using VgaTest = testing_support::VirtualPcTest;

// Three writes fill an entry, then the index moves on by itself. The low six bits are kept: 255
// becomes 63, 64 becomes 0 and 0x7F becomes 63.
TEST_F(VgaTest, DacDataAutoIncrementsAcrossEntriesAndKeepsSixBits) {
  pc.Out(0x3C8, 10);
  for (int v : {1, 2, 3, 255, 64, 0x7F}) pc.Out(0x3C9, static_cast<std::uint8_t>(v));
  EXPECT_EQ(machine::GetDacEntry(10), (PaletteEntry{1, 2, 3}));
  EXPECT_EQ(machine::GetDacEntry(11), (PaletteEntry{63, 0, 63}));
}

// Port 0x3C7 sets the index for reading, as 0x3C8 does for writing. The fourth read must come from
// entry 201 without a new index.
TEST_F(VgaTest, DacReadsAutoIncrementFromTheReadIndex) {
  machine::SetDacEntry(200, 5, 6, 7);
  machine::SetDacEntry(201, 8, 9, 10);
  pc.Out(0x3C7, 200);
  std::uint8_t got[6];
  for (auto& g : got) g = pc.In(0x3C9);
  EXPECT_EQ(std::vector<int>(got, got + 6), (std::vector<int>{5, 6, 7, 8, 9, 10}));
}

// If the count of components carried over, the 40 would stay as red and entry 3 would read 40, 1,
// 2.
TEST_F(VgaTest, WriteIndexRestartsTheComponentCount) {
  pc.Out(0x3C8, 3);
  pc.Out(0x3C9, 40);  // a partial entry, abandoned
  machine::SetDacEntry(3, 1, 2, 3);
  EXPECT_EQ(machine::GetDacEntry(3), (PaletteEntry{1, 2, 3}));
}

TEST_F(VgaTest, TextModeSetClearsCellsAndLoadsTheEgaColours) {
  // Memory and registers are made non-zero first, so the zeros and blanks checked below can come
  // from the mode set alone.
  machine::TextMemory()[32766] = 0x55;
  machine::SetStartAddress(2480);
  machine::SetPresetRowScan(12);
  machine::SetVideoMode(3);
  EXPECT_EQ(machine::TextMemory()[32766], 0x20);
  EXPECT_EQ(machine::TextMemory()[32767], 0x07);
  EXPECT_EQ(machine::GetDacEntry(0), (PaletteEntry{0, 0, 0}));
  EXPECT_EQ(machine::GetDacEntry(1), (PaletteEntry{0, 0, 42}));
  // The entry number's bits 0 to 2 add 42 to blue, green and red, and bits 3 to 5 add 21 to them.
  // Entry 20 is 16 + 4: green 21, red 42. Entry 57 is 32 + 16 + 8 + 1: red 21, green 21, blue 21 +
  // 42 = 63.
  EXPECT_EQ(machine::GetDacEntry(20), (PaletteEntry{42, 21, 0}));
  EXPECT_EQ(machine::GetDacEntry(57), (PaletteEntry{21, 21, 63}));
  EXPECT_EQ(machine::GetDacEntry(63), (PaletteEntry{63, 63, 63}));
  EXPECT_EQ(pc.vga().Crtc(machine::kCrtcStartAddressLow), 0);
  EXPECT_EQ(pc.vga().Crtc(machine::kCrtcStartAddressHigh), 0);
  EXPECT_EQ(pc.vga().Crtc(machine::kCrtcPresetRowScan), 0);
  EXPECT_EQ(pc.vga().Crtc(machine::kCrtcCursorStart), 0x0D);
  EXPECT_EQ(pc.vga().Crtc(machine::kCrtcCursorEnd), 0x0E);
}

TEST_F(VgaTest, GraphicsModeSetClearsPixelsAndLoadsTheStandardTable) {
  machine::SetVideoMode(0x13);
  machine::FrameBuffer()[63999] = 9;
  // Setting the mode already in force must clear the screen too; 63999 is the last of its 320 *
  // 200 pixels.
  machine::SetVideoMode(0x13);
  EXPECT_EQ(machine::FrameBuffer()[63999], 0);
  // Samples of each part of the table: the greys end at 31, the hues from 32 on turn a sixth of
  // the circle every 4 entries, and darker groups follow 72 entries apart, with blue at 63, 28 and
  // 16 in entries 32, 104 and 176.
  const std::pair<int, PaletteEntry> expected[] = {
      {6, {42, 21, 0}},  {15, {63, 63, 63}},  {16, {0, 0, 0}},    {31, {63, 63, 63}},
      {32, {0, 0, 63}},  {36, {63, 0, 63}},   {40, {63, 0, 0}},   {44, {63, 63, 0}},
      {48, {0, 63, 0}},  {52, {0, 63, 63}},   {56, {31, 31, 63}}, {104, {0, 0, 28}},
      {176, {0, 0, 16}}, {247, {11, 12, 16}}, {248, {0, 0, 0}},   {255, {0, 0, 0}},
  };
  for (const auto& [index, colour] : expected) {
    EXPECT_EQ(machine::GetDacEntry(static_cast<std::uint8_t>(index)), colour) << index;
  }
}

TEST_F(VgaTest, CrtcRegistersTakeOneWordWrite) {
  machine::SetStartAddress(0x09B0);
  EXPECT_EQ(pc.vga().Crtc(machine::kCrtcStartAddressHigh), 0x09);
  EXPECT_EQ(pc.vga().Crtc(machine::kCrtcStartAddressLow), 0xB0);
  // The low byte goes to the index port and the high byte to the data port after it: register 8
  // receives 0x0C, which is 12.
  pc.OutWord(0x3D4, 0x0C08);
  EXPECT_EQ(pc.vga().Crtc(machine::kCrtcPresetRowScan), 12);
}

TEST(Rom, HoldsThePcFontsAtTheirPlaces) {
  const std::uint8_t a8[8] = {0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00};
  // Glyphs are 8 bytes each in character order, so "A", code 65, starts 520 bytes into the font,
  // at offset 0xFC76.
  EXPECT_TRUE(std::equal(a8, a8 + 8, machine::kSystemRomF000 + 0xFA6E + 8 * 'A'));
  const std::uint8_t zero8[8] = {0x7C, 0xC6, 0xCE, 0xDE, 0xF6, 0xE6, 0x7C, 0x00};
  EXPECT_TRUE(std::equal(zero8, zero8 + 8, machine::kSystemRomF000 + 0xFA6E + 8 * '0'));
  const std::uint8_t a16[16] = {0,    0,    0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE,
                                0xC6, 0xC6, 0xC6, 0xC6, 0,    0,    0,    0};
  EXPECT_TRUE(std::equal(a16, a16 + 16, machine::kVgaFont8x16 + 16 * 'A'));
  // The full block fills every scan line of its cell.
  for (int line = 0; line < 16; ++line) EXPECT_EQ(machine::kVgaFont8x16[16 * 0xDB + line], 0xFF);
}

}  // namespace

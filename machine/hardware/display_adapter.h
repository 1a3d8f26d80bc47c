#pragma once

#include <cstdint>

#include "machine/hardware/vga.h"

// What the program needs of the display adapter, on the machine it runs on.
namespace machine {

struct PaletteEntry {
  std::uint8_t r, g, b;
  friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

std::uint8_t* FrameBuffer();  // mode 0x13, 64000 bytes at A000
std::uint8_t* TextMemory();   // colour text, 32 KiB at B800

void SetVideoMode(std::uint8_t mode);
void SetDacEntry(std::uint8_t index, std::uint8_t r, std::uint8_t g, std::uint8_t b);
PaletteEntry GetDacEntry(std::uint8_t index);
void WaitRetraceEnd();
void WaitRetraceStart();
void SetStartAddress(std::uint16_t address);
void SetPresetRowScan(std::uint8_t row_scan);

// A byte of the ROM segment F000.
std::uint8_t RomByte(std::uint16_t offset);
// The PC BIOS 8 x 8 font at F000:FA6E, characters 0..127.
const std::uint8_t* RomFont8x8();

}  // namespace machine

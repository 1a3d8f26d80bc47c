#include "machine/hardware/display_adapter.h"

#include "machine/hardware/pc.h"
#include "machine/hardware/rom.h"

namespace machine {
namespace {

void WriteCrtc(std::uint8_t index, std::uint8_t value) {
  ThePc().OutWord(kCrtcIndex, static_cast<std::uint16_t>(value << 8 | index));
}

// The port is read as a program would poll it; instead of spinning, the
// machine sleeps until the edge the poll would have caught. The retrace lasts
// only 64 us, so a real-time sleeper that wakes late must not poll again.
void WaitRetraceBit(bool set) {
  Pc& pc = ThePc();
  if (((pc.In(kInputStatus) & kVerticalRetrace) != 0) == set) return;
  std::int64_t n = pc.retraces().NextAfter(pc.Now());
  pc.SleepUntil(set ? pc.retraces().Start(n) : pc.retraces().End(n));
}
}  // namespace

std::uint8_t* FrameBuffer() {
  return ThePc().vga().FrameBuffer();
}
std::uint8_t* TextMemory() {
  return ThePc().vga().TextMemory();
}

void SetVideoMode(std::uint8_t mode) {
  ThePc().vga().SetMode(mode);
}

void SetDacEntry(std::uint8_t index, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  Pc& pc = ThePc();
  pc.Out(kDacWriteIndex, index);
  pc.Out(kDacData, r);
  pc.Out(kDacData, g);
  pc.Out(kDacData, b);
}

PaletteEntry GetDacEntry(std::uint8_t index) {
  Pc& pc = ThePc();
  pc.Out(kDacReadIndex, index);
  PaletteEntry e;
  e.r = pc.In(kDacData);
  e.g = pc.In(kDacData);
  e.b = pc.In(kDacData);
  return e;
}

void WaitRetraceEnd() {
  WaitRetraceBit(false);
}
void WaitRetraceStart() {
  WaitRetraceBit(true);
}

void SetStartAddress(std::uint16_t address) {
  WriteCrtc(kCrtcStartAddressHigh, address >> 8);
  WriteCrtc(kCrtcStartAddressLow, address & 0xFF);
}

void SetPresetRowScan(std::uint8_t row_scan) {
  WriteCrtc(kCrtcPresetRowScan, row_scan);
}

std::uint8_t RomByte(std::uint16_t offset) {
  return kSystemRomF000[offset];
}
const std::uint8_t* RomFont8x8() {
  return kSystemRomF000 + kRomFont8x8Offset;
}

}  // namespace machine

#pragma once

#include <array>
#include <cstdint>

#include "machine/hardware/bios_palettes.h"
#include "machine/hardware/clock.h"

namespace machine {

inline constexpr std::size_t kFrameBufferSize = 64000;
inline constexpr std::size_t kTextMemorySize = 32 * 1024;

// The adapter's I/O ports.
enum VgaPort : std::uint16_t {
  kDacReadIndex = 0x3C7,
  kDacWriteIndex = 0x3C8,
  kDacData = 0x3C9,
  kCrtcIndex = 0x3D4,
  kCrtcData = 0x3D5,
  kInputStatus = 0x3DA,
};
inline constexpr std::uint8_t kVerticalRetrace = 0x08;  // bit of kInputStatus
inline constexpr std::uint8_t kDisplayDisabled = 0x01;

// CRTC registers the show and the BIOS use.
enum CrtcRegister : std::uint8_t {
  kCrtcPresetRowScan = 0x08,
  kCrtcCursorStart = 0x0A,
  kCrtcCursorEnd = 0x0B,
  kCrtcStartAddressHigh = 0x0C,
  kCrtcStartAddressLow = 0x0D,
  kCrtcCursorLocationHigh = 0x0E,
  kCrtcCursorLocationLow = 0x0F,
};

// What the display shows in one frame, copied from the adapter at the moment
// a vertical retrace ends.
struct Frame {
  std::int64_t number = 0;  // n-th retrace since program start
  Nanos time = 0;
  std::uint8_t mode = 3;
  std::uint16_t start_address = 0;  // in character cells
  std::uint8_t preset_row_scan = 0;
  std::uint16_t cursor_location = 0;
  std::uint8_t cursor_start = 0, cursor_end = 0;
  DacTable dac{};
  // Mode 0x13: the first 64000 bytes are pixels; text mode: all of it is cells.
  std::array<std::uint8_t, kFrameBufferSize> memory{};
};

// The VGA as the program drives it: display memory, the DAC and CRTC ports,
// and the BIOS mode set.
class Vga {
 public:
  Vga();

  std::uint8_t* FrameBuffer() { return graphics_.data(); }
  std::uint8_t* TextMemory() { return text_.data(); }
  const std::uint8_t* TextMemory() const { return text_.data(); }
  std::uint8_t Mode() const { return mode_; }

  void SetMode(std::uint8_t mode);  // the BIOS mode set's effects
  void Out(std::uint16_t port, std::uint8_t value);
  void OutWord(std::uint16_t port, std::uint16_t value);
  std::uint8_t In(std::uint16_t port);  // DAC and CRTC ports only

  std::uint8_t Crtc(std::uint8_t index) const { return crtc_[index & 0x1F]; }
  const DacTable& Dac() const { return dac_; }

  void Capture(Frame& frame) const;

 private:
  std::uint8_t mode_ = 3;
  std::array<std::uint8_t, 65536> graphics_{};        // segment A000
  std::array<std::uint8_t, kTextMemorySize> text_{};  // segment B800
  DacTable dac_{};
  std::uint8_t dac_write_index_ = 0, dac_read_index_ = 0;
  int dac_write_component_ = 0, dac_read_component_ = 0;
  std::array<std::uint8_t, 32> crtc_{};
  std::uint8_t crtc_index_ = 0;
};

}  // namespace machine

/*
 * Keeps the adapter's state as plain arrays and registers; drawing is left to whoever receives a
 * Frame. An index port selects what the data port then reads or writes, and Capture copies out the
 * state of the current mode.
 */
#include "machine/hardware/vga.h"

#include <algorithm>
#include <cstring>

namespace machine {

Vga::Vga() {
  SetMode(3);
}

void Vga::SetMode(std::uint8_t mode) {
  mode_ = mode;
  // Only the chosen mode's memory is reset: mode 0x13 leaves the text cells alone, and the other
  // modes leave the pixels.
  if (mode == 0x13) {
    graphics_.fill(0);
    dac_ = Mode13DefaultDac();
  } else {
    for (std::size_t i = 0; i < text_.size(); i += 2) {
      text_[i] = 0x20;
      text_[i + 1] = 0x07;
    }
    dac_ = TextModeDefaultDac();
  }
  // This also returns the start address and the cursor location to 0.
  crtc_.fill(0);
  if (mode != 0x13) {
    // The BIOS cursor of the colour text mode: scan lines 13 and 14 of 16.
    crtc_[kCrtcCursorStart] = 0x0D;
    crtc_[kCrtcCursorEnd] = 0x0E;
  } else {
    crtc_[kCrtcCursorStart] = 0x20;  // cursor off
  }
  // Drops a half-finished colour triple; the DAC indices keep their values.
  dac_write_component_ = dac_read_component_ = 0;
}

void Vga::Out(std::uint16_t port, std::uint8_t value) {
  switch (port) {
    case kDacWriteIndex:
      dac_write_index_ = value;
      dac_write_component_ = 0;
      break;
    case kDacReadIndex:
      dac_read_index_ = value;
      dac_read_component_ = 0;
      break;
    case kDacData:
      // DAC components have six bits. Colour 5, component 2 lands at 3 * 5 + 2 = 17.
      dac_[3 * dac_write_index_ + dac_write_component_] = value & 0x3F;
      if (++dac_write_component_ == 3) {
        dac_write_component_ = 0;
        // The 8-bit index wraps from 255 to 0, so a long run of writes starts over at colour 0.
        ++dac_write_index_;
      }
      break;
    case kCrtcIndex:
      crtc_index_ = value & 0x1F;
      break;
    case kCrtcData:
      crtc_[crtc_index_] = value;
      break;
    default:
      break;
  }
}

void Vga::OutWord(std::uint16_t port, std::uint16_t value) {
  Out(port, value & 0xFF);
  Out(port + 1, value >> 8);
}

std::uint8_t Vga::In(std::uint16_t port) {
  switch (port) {
    case kDacData: {
      // Reading steps its own index and component, so it does not disturb a write in progress.
      std::uint8_t v = dac_[3 * dac_read_index_ + dac_read_component_];
      if (++dac_read_component_ == 3) {
        dac_read_component_ = 0;
        ++dac_read_index_;
      }
      return v;
    }
    case kDacWriteIndex:
      return dac_write_index_;
    case kCrtcIndex:
      return crtc_index_;
    case kCrtcData:
      return crtc_[crtc_index_];
    default:
      return 0xFF;
  }
}

void Vga::Capture(Frame& frame) const {
  frame.mode = mode_;
  // High byte 0x01 and low byte 0x40 give 0x0140, cell 320.
  frame.start_address =
      static_cast<std::uint16_t>(crtc_[kCrtcStartAddressHigh] << 8 | crtc_[kCrtcStartAddressLow]);
  frame.preset_row_scan = crtc_[kCrtcPresetRowScan] & 0x1F;
  frame.cursor_location = static_cast<std::uint16_t>(crtc_[kCrtcCursorLocationHigh] << 8 |
                                                     crtc_[kCrtcCursorLocationLow]);
  frame.cursor_start = crtc_[kCrtcCursorStart];
  frame.cursor_end = crtc_[kCrtcCursorEnd];
  frame.dac = dac_;
  if (mode_ == 0x13) {
    std::memcpy(frame.memory.data(), graphics_.data(), kFrameBufferSize);
  } else {
    // Text fills only the first 32768 bytes; the rest of a reused Frame keeps its earlier
    // contents.
    std::memcpy(frame.memory.data(), text_.data(), kTextMemorySize);
  }
}

}  // namespace machine

#pragma once

#include <cstdint>
#include <vector>

namespace host {

// Numbers in WAV and DRO files are little-endian whatever the machine writing them.
inline void AppendLe16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void AppendLe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  AppendLe16(out, static_cast<std::uint16_t>(v & 0xFFFF));
  AppendLe16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace host

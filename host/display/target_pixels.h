#pragma once

#include <cstdint>

namespace host {

// Target pixels are 32-bit words with red, green and blue at these bit
// shifts; the remaining byte is set to `fill`.
struct PixelLayout {
  int red_shift = 16, green_shift = 8, blue_shift = 0;
  std::uint32_t fill = 0xFF000000;

  // The pixel of an 8-bit red, green and blue.
  std::uint32_t Of(const std::uint8_t* rgb) const {
    return fill | std::uint32_t{rgb[0]} << red_shift | std::uint32_t{rgb[1]} << green_shift |
           std::uint32_t{rgb[2]} << blue_shift;
  }
};

// Target rows [first, end) of which a call changed columns [left, right).
struct PixelBand {
  int first, end, left, right;
  bool operator==(const PixelBand&) const = default;
};

}  // namespace host

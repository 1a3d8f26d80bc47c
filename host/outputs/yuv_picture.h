#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "host/display/sharp_scaler.h"

namespace host {

// A picture as video encoders take it: 8-bit planar Y'CbCr with 4:2:0
// chroma, BT.709 colours in TV range. Kept from frame to frame, so that only
// the rows a frame changed are converted again.
class YuvPicture {
 public:
  // Sizes even.
  YuvPicture(int width, int height);

  // From width x height pixels of 0x00RRGGBB, `rgb`, of which only the rows
  // in `bands` changed since the last call.
  void Update(const std::uint32_t* rgb, std::span<const SharpScaler::Band> bands);

  // The Y plane, then Cb and Cr, each chroma sample the mean of 2 x 2 pixels.
  std::span<const std::uint8_t> planes() const { return planes_; }

 private:
  void ConvertLumaRow(const std::uint32_t* rgb, int y);
  void ConvertChromaRow(const std::uint32_t* rgb, int cy);

  int width_, height_;
  std::vector<std::uint8_t> planes_;
};

}  // namespace host

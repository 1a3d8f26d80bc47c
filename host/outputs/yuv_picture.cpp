/*
 * Converts RGB rows to planar Y'CbCr in integer arithmetic, keeping the planes between calls.
 * Update walks the changed bands and converts each luma row in them, then each chroma row that
 * shares a pixel row with them. Rows outside the bands keep their earlier values, so the first
 * call has to cover the whole picture.
 */
#include "host/outputs/yuv_picture.h"

#include <algorithm>

namespace host {
namespace {

// BT.709 in TV range, in 1/65536: Y' from 16 to 235, Cb and Cr from 16 to 240
// around 128, from full-range R'G'B'.
constexpr std::int32_t kScale = 1 << 16;
// The cast truncates towards zero, so half is added away from zero to round to nearest.
constexpr std::int32_t Fixed(double x) {
  return static_cast<std::int32_t>(x * kScale + (x < 0 ? -0.5 : 0.5));
}
// The three add up to 56284, so white gives 255 * 56284 / 65536, rounded to 219, and with the
// offset 235.
constexpr std::int32_t kYr = Fixed(219.0 / 255 * 0.2126), kYg = Fixed(219.0 / 255 * 0.7152),
                       kYb = Fixed(219.0 / 255 * 0.0722);
// The divisors are 2 * (1 - 0.0722) for Cb and 2 * (1 - 0.2126) for Cr, which bring each
// difference from luma to within half either way.
constexpr std::int32_t kCbR = Fixed(-224.0 / 255 * 0.2126 / 1.8556),
                       kCbG = Fixed(-224.0 / 255 * 0.7152 / 1.8556),
                       kCbB = Fixed(224.0 / 255 * 0.5);
constexpr std::int32_t kCrR = Fixed(224.0 / 255 * 0.5),
                       kCrG = Fixed(-224.0 / 255 * 0.7152 / 1.5748),
                       kCrB = Fixed(-224.0 / 255 * 0.0722 / 1.5748);

int Red(std::uint32_t p) {
  return (p >> 16) & 0xFF;
}
int Green(std::uint32_t p) {
  return (p >> 8) & 0xFF;
}
int Blue(std::uint32_t p) {
  return p & 0xFF;
}

// Integer division also truncates, so the half takes the value's sign: -3 over 4 becomes (-3 - 2)
// / 4 = -1.
std::uint8_t Round(std::int32_t value, std::int32_t scale, int offset) {
  return static_cast<std::uint8_t>(offset +
                                   (value + (value >= 0 ? scale / 2 : -scale / 2)) / scale);
}

}  // namespace

YuvPicture::YuvPicture(int width, int height)
    : width_(width),
      height_(height),
      planes_(static_cast<std::size_t>(width) * height * 3 / 2, 0) {}

void YuvPicture::ConvertLumaRow(const std::uint32_t* rgb, int y) {
  const std::uint32_t* in = rgb + static_cast<std::size_t>(y) * width_;
  std::uint8_t* out = planes_.data() + static_cast<std::size_t>(y) * width_;
  for (int x = 0; x < width_; ++x) {
    const std::uint32_t p = in[x];
    out[x] = Round(kYr * Red(p) + kYg * Green(p) + kYb * Blue(p), kScale, 16);
  }
}

void YuvPicture::ConvertChromaRow(const std::uint32_t* rgb, int cy) {
  const int chroma_width = width_ / 2;
  const std::size_t plane = static_cast<std::size_t>(chroma_width) * (height_ / 2);
  std::uint8_t* cb = planes_.data() + static_cast<std::size_t>(width_) * height_ +
                     static_cast<std::size_t>(cy) * chroma_width;
  std::uint8_t* cr = cb + plane;
  const std::uint32_t* top = rgb + static_cast<std::size_t>(2 * cy) * width_;
  // This row exists for the last chroma row too, because the height is even.
  const std::uint32_t* bottom = top + width_;
  for (int cx = 0; cx < chroma_width; ++cx) {
    const std::uint32_t a = top[2 * cx], b = top[2 * cx + 1], c = bottom[2 * cx],
                        d = bottom[2 * cx + 1];
    // Sums of four: the mean's division joins the scale's.
    const std::int32_t r = Red(a) + Red(b) + Red(c) + Red(d);
    const std::int32_t g = Green(a) + Green(b) + Green(c) + Green(d);
    const std::int32_t bl = Blue(a) + Blue(b) + Blue(c) + Blue(d);
    cb[cx] = Round(kCbR * r + kCbG * g + kCbB * bl, 4 * kScale, 128);
    cr[cx] = Round(kCrR * r + kCrG * g + kCrB * bl, 4 * kScale, 128);
  }
}

void YuvPicture::Update(const std::uint32_t* rgb, std::span<const SharpScaler::Band> bands) {
  for (const SharpScaler::Band& band : bands) {
    const int first = std::clamp(band.first, 0, height_), end = std::clamp(band.end, 0, height_);
    for (int y = first; y < end; ++y) ConvertLumaRow(rgb, y);
    // Rounded outwards to whole pairs: a band of rows 3 and 4 (first 3, end 5) redoes chroma rows
    // 1 and 2, which read pixel rows 2 to 5. So `rgb` must hold valid pixels beside a band as
    // well.
    for (int cy = first / 2; cy < (end + 1) / 2; ++cy) ConvertChromaRow(rgb, cy);
  }
}

}  // namespace host

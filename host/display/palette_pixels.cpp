/*
 * Turns a picture's colour numbers into target pixels in a buffer kept between calls, and reports
 * the bands it rewrote. A partial update needs the picture numbered right after the last one, at
 * the same size and with its changed columns known; otherwise every row is converted in full.
 */
#include "host/display/palette_pixels.h"

#include <algorithm>

namespace host {

std::vector<PixelBand> PalettePixels::Convert(const IndexedPicture& picture) {
  const int width = picture.width, height = picture.height;
  const bool kept = number_ != 0 && width == width_ && height == height_;
  if (kept && picture.number == number_ && picture.colours == colours_) return {};
  // Which rows changed is told against the picture before.
  const bool follows = kept && picture.number == number_ + 1 &&
                       picture.changed.size() == static_cast<std::size_t>(height);
  std::array<std::uint32_t, 256> pixel_of;
  std::array<bool, 256> recoloured;
  for (int i = 0; i < 256; ++i) {
    pixel_of[i] = layout_.Of(&picture.colours[3 * i]);
    // Compared before colours_ is overwritten below, while it still holds the last picture's
    // colours.
    recoloured[i] = !std::equal(&colours_[3 * i], &colours_[3 * i + 3], &picture.colours[3 * i]);
  }
  const bool any_recoloured =
      std::find(recoloured.begin(), recoloured.end(), true) != recoloured.end();
  number_ = picture.number, width_ = width, height_ = height;
  colours_ = picture.colours;
  // At an unchanged size this keeps the old pixels, which the columns skipped below rely on.
  pixels_.resize(static_cast<std::size_t>(width) * height);

  std::vector<PixelBand> bands;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* dots = &picture.dots[static_cast<std::size_t>(y) * width];
    IndexedPicture::Columns columns =
        follows ? picture.changed[y] : IndexedPicture::Columns{0, width};
    // Testing the new dots is enough: outside the changed columns they equal the old ones.
    if (follows && any_recoloured) {
      // And the dots whose colours changed: a fade leaves black black.
      int first = 0, end = width;
      while (first < end && !recoloured[dots[first]]) ++first;
      while (end > first && !recoloured[dots[end - 1]]) --end;
      if (first < end) {
        // An empty range must not be merged: {0, 0} with [50, 60) would give [0, 60).
        columns = columns.first < columns.end
                      ? IndexedPicture::Columns{std::min(columns.first, first),
                                                std::max(columns.end, end)}
                      : IndexedPicture::Columns{first, end};
      }
    }
    if (columns.first >= columns.end) continue;
    std::uint32_t* row = &pixels_[static_cast<std::size_t>(y) * width];
    for (int x = columns.first; x < columns.end; ++x) row[x] = pixel_of[dots[x]];
    // Touching rows share one band: row 4 with [10, 20) and row 5 with [30, 40) give rows [4, 6),
    // columns [10, 40).
    if (!bands.empty() && bands.back().end == y) {
      PixelBand& band = bands.back();
      band = {band.first, y + 1, std::min(band.left, columns.first),
              std::max(band.right, columns.end)};
    } else {
      bands.push_back({y, y + 1, columns.first, columns.end});
    }
  }
  return bands;
}

}  // namespace host

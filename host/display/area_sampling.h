#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/display/indexed_picture.h"
#include "host/display/target_pixels.h"

namespace host {

// What "sharp" means for the window, the videos, the shots and the page:
// each target pixel is the area-weighted mix of the source pixels it covers.
// Pixels keep hard edges at every scale; only the one target row or column
// on a seam mixes two source pixels, so a 4.8-fold height shows no uneven
// rows. SharpScaler gives the same pixels, fast.

// One axis: which source pixels each target pixel takes, with weights in
// 1/256 that add up to 256.
struct Taps {
  std::vector<int> first;             // per target pixel
  std::vector<std::uint16_t> count;   // per target pixel
  std::vector<std::uint16_t> weight;  // count of them per target pixel, in order
  std::vector<std::size_t> offset;    // where a target pixel's weights start
};
Taps AreaTaps(int source_size, int target_size);

// Fills width x height pixels at target, `pitch` bytes from row to row,
// pixel by pixel: each source row mixed across, each channel rounded to the
// nearest of 8 bits, then those rows mixed down, rounded again.
void ScaleByArea(const IndexedPicture& picture, PixelLayout layout, void* target, int width,
                 int height, std::ptrdiff_t pitch);

}  // namespace host

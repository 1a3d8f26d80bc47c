#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "resources/checks.h"

// Any picture in true colour becomes the scene's picture and its palette: the
// colours become 6-bit DAC intensities in entries 11 to 164, darkest first,
// reduced by median cut when there are more than those 154. Pixels with alpha
// below half are transparent; in a picture without such pixels the colour of
// the top-left one is.
namespace resources {

struct RgbaImage {
  std::size_t width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // rows top first, four bytes a pixel
};

struct MadePicture {
  std::vector<std::uint8_t> pixels;  // DAC indices, 0 transparent
  std::vector<PaletteRecord> palette;
  std::size_t colours_found = 0;  // before any reduction
  std::vector<Problem> problems;
};

MadePicture PictureFromImage(const RgbaImage& image);

}  // namespace resources

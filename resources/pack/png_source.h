#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "resources/checks.h"
#include "resources/pack/picture_from_image.h"

// The picture in the built-in form is an 8-bit indexed PNG whose pixel values
// are the DAC indices themselves; its own colour table is only for viewing.
// These keep libpng at the edge: what they return is plain pixels.
namespace resources {

struct DecodedPicture {
  std::size_t width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // rows top first
  std::vector<Problem> problems;
};

DecodedPicture DecodeIndexedPng(Bytes file);

// Any PNG as 8-bit RGBA, for a picture made from it; a PNG of another size
// than the picture's is not decoded, its size alone is told.
struct DecodedRgba {
  RgbaImage image;
  std::vector<Problem> problems;
};

DecodedRgba DecodeRgbaPng(Bytes file);

}  // namespace resources

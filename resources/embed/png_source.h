#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "resources/checks.h"

// The picture's source is an 8-bit indexed PNG whose pixel values are the DAC
// indices themselves; its own colour table is only for viewing and editing.
namespace resources {

struct DecodedPicture {
  std::size_t width = 0, height = 0;
  std::vector<std::uint8_t> pixels;  // rows top first
  std::vector<Problem> problems;
};

DecodedPicture DecodeIndexedPng(Bytes file);

}  // namespace resources

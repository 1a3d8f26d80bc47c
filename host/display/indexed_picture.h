#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace host {

// A picture as the colour numbers of its dots, with the colour each number
// stands for, and which rows it shares with the picture before it.
struct IndexedPicture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> dots;  // width x height, rows top to bottom
  // 8-bit red, green and blue of each colour number.
  std::array<std::uint8_t, 256 * 3> colours{};
  // Counts the pictures one renderer made, from 1.
  std::int64_t number = 0;
  // Per row: the row of picture number - 1 whose dots it has, or kDrawn.
  std::vector<int> origin;
  static constexpr int kDrawn = -1;
  // Per row, where picture number - 1 had the same size: the columns
  // [first, end) outside which the row has the dots that row had there,
  // empty for a row the same as before. No entries: not known.
  struct Columns {
    int first = 0, end = 0;
    bool operator==(const Columns&) const = default;
  };
  std::vector<Columns> changed;
};

// The columns in which `count` dots at a and at b differ.
IndexedPicture::Columns DifferingColumns(const std::uint8_t* a, const std::uint8_t* b, int count);

// An RGB picture, 3 bytes a pixel, rows top to bottom.
struct RgbImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
};

// The picture's colours, dot by dot.
void ToRgb(const IndexedPicture& picture, RgbImage& image);

}  // namespace host

#include "host/display/area_sampling.h"

#include <algorithm>

namespace host {
namespace {

// Each byte of the pixels at the taps of target pixel `at`, weighted and
// rounded, halves up.
template <class PixelAt>
std::uint32_t Mix(const Taps& taps, int at, PixelAt pixel_at) {
  std::uint32_t mixed = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    std::uint32_t sum = 128;
    for (int i = 0; i < taps.count[at]; ++i) {
      sum += (pixel_at(taps.first[at] + i) >> shift & 0xFF) * taps.weight[taps.offset[at] + i];
    }
    mixed |= sum >> 8 << shift;
  }
  return mixed;
}

}  // namespace

Taps AreaTaps(int source_size, int target_size) {
  // Positions in units of 1/(source_size * target_size) of the whole length:
  // target pixel o covers [o * S, (o + 1) * S), source pixel i [i * D, (i + 1) * D).
  const std::int64_t s = source_size, d = target_size;
  Taps taps;
  for (std::int64_t o = 0; o < d; ++o) {
    const std::int64_t begin = o * s, end = begin + s;
    taps.offset.push_back(taps.weight.size());
    std::int64_t covered = 0;
    int given = 0, count = 0;
    for (std::int64_t i = begin / d; i * d < end; ++i) {
      covered += std::min(end, (i + 1) * d) - std::max(begin, i * d);
      // Rounded running totals, so the weights add up to exactly 256.
      const int total = static_cast<int>((covered * 256 + s / 2) / s);
      const int weight = total - given;
      given = total;
      if (weight == 0) continue;
      if (count == 0) taps.first.push_back(static_cast<int>(i));
      taps.weight.push_back(static_cast<std::uint16_t>(weight));
      ++count;
    }
    taps.count.push_back(static_cast<std::uint16_t>(count));
  }
  return taps;
}

void ScaleByArea(const IndexedPicture& picture, PixelLayout layout, void* target, int width,
                 int height, std::ptrdiff_t pitch) {
  if (width <= 0 || height <= 0 || picture.width <= 0 || picture.height <= 0) return;
  const Taps across = AreaTaps(picture.width, width), down = AreaTaps(picture.height, height);
  const auto dot = [&](int x, int y) {
    const std::uint8_t number = picture.dots[static_cast<std::size_t>(y) * picture.width + x];
    return layout.Of(&picture.colours[3 * number]);
  };
  // Each source row across, then the rows down.
  std::vector<std::uint32_t> rows(static_cast<std::size_t>(width) * picture.height);
  for (int source_y = 0; source_y < picture.height; ++source_y) {
    for (int x = 0; x < width; ++x) {
      rows[static_cast<std::size_t>(source_y) * width + x] =
          Mix(across, x, [&](int source_x) { return dot(source_x, source_y); });
    }
  }
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target) + y * pitch);
    for (int x = 0; x < width; ++x) {
      row[x] = Mix(down, y, [&](int source_y) {
        return rows[static_cast<std::size_t>(source_y) * width + x];
      });
    }
  }
}

}  // namespace host

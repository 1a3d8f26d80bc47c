#include "host/display/sharp_scaler.h"

#include <algorithm>
#include <cstring>

namespace host {
namespace {

constexpr std::uint32_t kLanes = 0x00FF00FF;
constexpr std::uint32_t kRounding = 0x00800080;
// Tells rows apart, eight bytes at a time.
std::uint64_t RowHash(const std::uint8_t* bytes, std::size_t size) {
  std::uint64_t hash = size;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    hash = (hash ^ word) * 0x9E3779B97F4A7C15u;
    hash ^= hash >> 29;
  }
  for (; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001B3u;
  return hash;
}

// Mixes packed words byte by byte: two lanes of each word at a time, with
// room for the 16-bit sums since the weights add up to 256.
std::uint32_t MixWords(const std::uint32_t* words, const std::uint16_t* weights, int count) {
  std::uint32_t low = kRounding, high = kRounding;
  for (int i = 0; i < count; ++i) {
    low += (words[i] & kLanes) * weights[i];
    high += (words[i] >> 8 & kLanes) * weights[i];
  }
  return (low >> 8 & kLanes) | (high & ~kLanes);
}

void MixRows(const std::uint32_t* const* rows, const std::uint16_t* weights, int count, int width,
             std::uint32_t* out) {
  if (count == 2) {
    // Byte by byte in 16 bits, which the compiler turns into wide multiplies.
    const auto* a = reinterpret_cast<const std::uint8_t*>(rows[0]);
    const auto* b = reinterpret_cast<const std::uint8_t*>(rows[1]);
    auto* o = reinterpret_cast<std::uint8_t*>(out);
    const std::uint16_t wa = weights[0], wb = weights[1];
    for (int i = 0; i < width * 4; ++i) {
      o[i] =
          static_cast<std::uint8_t>(static_cast<std::uint16_t>(a[i] * wa + b[i] * wb + 128) >> 8);
    }
    return;
  }
  for (int x = 0; x < width; ++x) {
    std::uint32_t low = kRounding, high = kRounding;
    for (int i = 0; i < count; ++i) {
      low += (rows[i][x] & kLanes) * weights[i];
      high += (rows[i][x] >> 8 & kLanes) * weights[i];
    }
    out[x] = (low >> 8 & kLanes) | (high & ~kLanes);
  }
}

}  // namespace

SharpScaler::Taps SharpScaler::AreaTaps(int source_size, int target_size) {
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

void SharpScaler::Prepare(const RgbImage& source, void* target, int width, int height,
                          std::ptrdiff_t pitch) {
  // Scaled rows of the last call serve again if the sizes across are the
  // same; the target keeps its pixels if it is the same, at the same size.
  const bool same_rows = width == width_ && source.width == source_width_ &&
                         source.height == source_height_ && shown_.size() == source.pixels.size();
  const bool same_target = same_rows && target == target_ && pitch == pitch_ && height == height_;
  if (source.width != source_width_ || width != width_) {
    across_ = AreaTaps(source.width, width);
    spans_.clear();
    for (int x = 0; x < width; ++x) {
      const int count = across_.count[x];
      if (count == 1 && !spans_.empty() && spans_.back().repeat &&
          spans_.back().first == across_.first[x]) {
        ++spans_.back().repeat;
      } else {
        spans_.push_back({across_.first[x], static_cast<std::uint16_t>(count),
                          static_cast<std::uint16_t>(count == 1), across_.offset[x]});
      }
    }
  }
  if (source.height != source_height_ || height != height_) {
    down_ = AreaTaps(source.height, height);
  }
  source_width_ = source.width, source_height_ = source.height;
  width_ = width, height_ = height;
  target_ = target, pitch_ = pitch;
  packed_.resize(source.width);
  // Room for this call's rows beside the last call's.
  pool_.resize(static_cast<std::size_t>(width) * source.height * 2);

  const std::size_t row_bytes = static_cast<std::size_t>(source.width) * 3;
  auto same = [&](int new_row, int old_row) {
    return std::memcmp(&source.pixels[new_row * row_bytes], &shown_[old_row * row_bytes],
                       row_bytes) == 0;
  };
  std::vector<int> slot(source.height, -1);
  changed_.assign(source.height, true);
  std::vector<int> moved;  // rows not where they were in the last picture
  for (int y = 0; same_rows && y < source.height; ++y) {
    if (same(y, y)) {
      slot[y] = slot_[y];
      changed_[y] = !same_target;
    } else {
      moved.push_back(y);
    }
  }
  // A row seen anywhere in the last picture, as when text glides, takes the
  // same scaled row.
  if (!moved.empty()) {
    last_rows_.clear();
    for (int y = source.height - 1; y >= 0; --y) last_rows_[shown_hashes_[y]] = y;
    for (int y : moved) {
      const std::uint64_t hash = RowHash(&source.pixels[y * row_bytes], row_bytes);
      const auto found = last_rows_.find(hash);
      if (found != last_rows_.end() && same(y, found->second)) slot[y] = slot_[found->second];
      shown_hashes_[y] = hash;
    }
  }
  std::vector<bool> taken(source.height * 2, false);
  for (int s : slot) {
    if (s >= 0) taken[s] = true;
  }
  int free_slot = 0;
  to_scale_.clear();
  for (int y = 0; y < source.height; ++y) {
    if (slot[y] >= 0) continue;
    while (taken[free_slot]) ++free_slot;
    slot[y] = free_slot++;
    to_scale_.push_back(y);
  }
  slot_ = std::move(slot);
  // Rows the same as the last picture's need no copy.
  if (same_rows) {
    for (int y : moved) {
      std::memcpy(&shown_[y * row_bytes], &source.pixels[y * row_bytes], row_bytes);
    }
  } else {
    shown_ = source.pixels;
    shown_hashes_.resize(source.height);
    for (int y = 0; y < source.height; ++y) {
      shown_hashes_[y] = RowHash(&shown_[y * row_bytes], row_bytes);
    }
  }
}

void SharpScaler::ScaleRow(const std::uint8_t* rgb, std::uint32_t* out) {
  std::uint32_t* packed = packed_.data();
  const int r = layout_.red_shift, g = layout_.green_shift, b = layout_.blue_shift;
  const std::uint32_t fill = layout_.fill;
  if (r == 16 && g == 8 && b == 0) {
    // The usual layout, with shifts the compiler knows.
    for (int x = 0; x < source_width_; ++x, rgb += 3) {
      packed[x] = fill | std::uint32_t{rgb[0]} << 16 | std::uint32_t{rgb[1]} << 8 | rgb[2];
    }
  } else {
    for (int x = 0; x < source_width_; ++x, rgb += 3) {
      packed[x] = fill | std::uint32_t{rgb[0]} << r | std::uint32_t{rgb[1]} << g |
                  std::uint32_t{rgb[2]} << b;
    }
  }
  const std::uint16_t* weights = across_.weight.data();
  for (const Span& span : spans_) {
    const std::uint32_t* p = packed + span.first;
    if (span.repeat == 1) {
      *out++ = *p;
    } else if (span.repeat) {
      out = std::fill_n(out, span.repeat, *p);
    } else if (span.count == 2) {
      const std::uint32_t a = weights[span.offset], b = weights[span.offset + 1];
      const std::uint32_t low = (p[0] & kLanes) * a + (p[1] & kLanes) * b + kRounding;
      const std::uint32_t high = (p[0] >> 8 & kLanes) * a + (p[1] >> 8 & kLanes) * b + kRounding;
      *out++ = (low >> 8 & kLanes) | (high & ~kLanes);
    } else {
      *out++ = MixWords(p, weights + span.offset, span.count);
    }
  }
}

std::vector<SharpScaler::Band> SharpScaler::Scale(const RgbImage& source, void* target, int width,
                                                  int height, std::ptrdiff_t pitch) {
  std::vector<Band> bands;
  if (width <= 0 || height <= 0 || source.width <= 0 || source.height <= 0) return bands;
  Prepare(source, target, width, height, pitch);

  for (int y : to_scale_) {
    ScaleRow(&source.pixels[static_cast<std::size_t>(y) * source.width * 3], Row(y));
  }

  auto* out = static_cast<std::uint8_t*>(target);
  for (int y = 0; y < height; ++y, out += pitch) {
    const int first = down_.first[y], count = down_.count[y];
    if (std::none_of(changed_.begin() + first, changed_.begin() + first + count,
                     [](bool c) { return c; })) {
      continue;
    }
    if (!bands.empty() && bands.back().end == y) {
      ++bands.back().end;
    } else {
      bands.push_back({y, y + 1});
    }
    auto* line = reinterpret_cast<std::uint32_t*>(out);
    if (count == 1) {
      std::memcpy(line, Row(first), static_cast<std::size_t>(width) * 4);
      continue;
    }
    mixed_.resize(count);
    for (int i = 0; i < count; ++i) mixed_[i] = Row(first + i);
    MixRows(mixed_.data(), &down_.weight[down_.offset[y]], count, width, line);
  }
  return bands;
}

}  // namespace host

#include "host/display/sharp_scaler.h"

#include <algorithm>
#include <cstring>

#include "host/display/sharp_scaler_kernels.h"

namespace host {

using namespace scaler_kernels;

SharpScaler::SharpScaler(PixelLayout layout, Instructions instructions)
    : layout_(layout), avx2_(instructions == Instructions::kWidest && HasAvx2()) {}

SharpScaler::ColourSet SharpScaler::ColoursIn(const std::uint8_t* dots, int count) const {
  int i;
  ColourSet set = ColoursInFast(avx2_, dots, count, i);
  for (; i < count; ++i) set |= ColourSet{1} << (dots[i] % 64);
  return set;
}

// The columns from the first to the last dot whose colour changed.
SharpScaler::Columns SharpScaler::RecolouredColumns(const std::uint8_t* dots, int count) const {
  int first = 0, end = count;
  FindMembersFast(avx2_, dots, recoloured_, first, end);
  while (first < end && !Recoloured(dots[first])) ++first;
  while (end > first && !Recoloured(dots[end - 1])) --end;
  return {first, end};
}

void SharpScaler::Prepare(const IndexedPicture& picture, void* target, int width, int height,
                          std::ptrdiff_t pitch) {
  // The picture shown again, or the one after it: its rows say which scaled
  // rows of the last call serve again. The target keeps its pixels if it is
  // the same, at the same size.
  const bool again = number_ != 0 && picture.number == number_;
  const bool same_rows = (again || (number_ != 0 && picture.number == number_ + 1)) &&
                         width == width_ && picture.width == source_width_ &&
                         picture.height == source_height_;
  const bool same_target = same_rows && target == target_ && pitch == pitch_ && height == height_;
  if (picture.width != source_width_ || width != width_) {
    across_ = AreaTaps(picture.width, width);
    source_width_ = picture.width, width_ = width;
    PlanBlocks();
    // The target columns each source column has a part in.
    column_begin_.assign(picture.width, width);
    column_end_.assign(picture.width, 0);
    for (int x = 0; x < width; ++x) {
      for (int c = across_.first[x]; c < across_.first[x] + across_.count[x]; ++c) {
        column_begin_[c] = std::min(column_begin_[c], x);
        column_end_[c] = std::max(column_end_[c], x + 1);
      }
    }
  }
  if (picture.height != source_height_ || height != height_) {
    down_ = AreaTaps(picture.height, height);
  }
  source_width_ = picture.width, source_height_ = picture.height;
  width_ = width, height_ = height;
  number_ = picture.number;
  target_ = target, pitch_ = pitch;
  // Room for this call's rows beside the last call's.
  pool_.resize(static_cast<std::size_t>(2 * half_) * picture.height * 2);

  ColourSet recoloured = 0;
  recoloured_ = {};
  for (int i = 0; i < 256; ++i) {
    const std::uint32_t colour = layout_.Of(&picture.colours[3 * i]);
    if (colour != colours_[i]) {
      recoloured |= ColourSet{1} << (i % 64);
      recoloured_[ByteOf(i)] |= static_cast<std::uint8_t>(1 << BitOf(i));
    }
    colours_[i] = colour;
  }

  const int rows = picture.height;
  std::vector<int> slot(rows, -1);
  std::vector<ColourSet> used(rows);
  // What the target's rows need: all of them, unless the target shows the
  // picture before; then what changed in each row, and the dots whose
  // colours changed: a fade leaves black black.
  const bool columns_known = picture.changed.size() == static_cast<std::size_t>(rows);
  const Columns all{0, picture.width};
  // Each row's dots whose colours changed, found once.
  recoloured_columns_.assign(rows, {-1, -1});
  auto recoloured_in = [&](int y) {
    Columns& columns = recoloured_columns_[y];
    if (columns.first < 0) {
      columns = RecolouredColumns(&picture.dots[static_cast<std::size_t>(y) * picture.width],
                                  picture.width);
    }
    return columns;
  };
  changed_.resize(rows);
  for (int y = 0; y < rows; ++y) {
    changed_[y] = !same_target ? all : again ? Columns{} : columns_known ? picture.changed[y] : all;
    // Outside what changed the row has the dots the target shows there.
    if (!same_target || !(used_[y] & recoloured)) continue;
    const Columns recoloured_columns = recoloured_in(y);
    if (recoloured_columns.first == recoloured_columns.end) continue;
    if (changed_[y].first == changed_[y].end) {
      changed_[y] = recoloured_columns;
    } else {
      changed_[y] = {std::min(changed_[y].first, recoloured_columns.first),
                     std::max(changed_[y].end, recoloured_columns.end)};
    }
  }
  std::vector<bool> recolouring(rows * 2, false);  // by slot
  to_recolour_.clear();
  for (int y = 0; same_rows && y < rows; ++y) {
    const int from = again ? y : picture.origin[y];
    // A row the same as one before has its dots: only new colours change it.
    if (from < 0 || from >= rows) continue;
    const bool recolour = (used_[from] & recoloured) != 0;
    // Scaled up, the dots whose colours changed are scaled again in place.
    if (recolour && entries_ == Entries::kPerPixel) continue;
    slot[y] = slot_[from];
    used[y] = used_[from];
    if (recolour && !recolouring[slot[y]]) {
      recolouring[slot[y]] = true;
      const Columns columns = recoloured_in(y);
      if (columns.first < columns.end) to_recolour_.push_back(y);
    }
    if (same_target && from == y && !recolour) changed_[y] = {};
  }
  std::vector<bool> taken(rows * 2, false);
  for (int s : slot) {
    if (s >= 0) taken[s] = true;
  }
  int free_slot = 0;
  to_scale_.clear();
  for (int y = 0; y < rows; ++y) {
    if (slot[y] >= 0) continue;
    while (taken[free_slot]) ++free_slot;
    slot[y] = free_slot++;
    to_scale_.push_back(y);
  }
  slot_ = std::move(slot);
  used_ = std::move(used);
}

// Which entries each block of target pixels picks: per dot where every
// target pixel takes one dot or two beside each other, and eight target
// pixels never reach more than eight dots, with the seams beside the dots
// where they reach no more than eight of those either; else per target pixel.
void SharpScaler::PlanBlocks() {
  bool per_dot = true, seams = false;
  seam_weights_.assign(source_width_, 0);
  for (int x = 0; x < width_; ++x) {
    if (across_.count[x] > 2) per_dot = false;
    if (across_.count[x] == 2) {
      seams = true;
      const std::uint32_t weight = across_.weight[across_.offset[x]];
      seam_weights_[across_.first[x]] = weight | weight << 16;
    }
  }
  // Whether the blocks could be planned: eight target pixels of a block
  // must pick from eight entries.
  const auto plan = [&](Entries entries) {
    bool fits = true;
    for (int phase = 0; phase < kBlock; ++phase) {
      std::vector<Block>& blocks = blocks_[phase];
      blocks.assign((width_ + phase + kBlock - 1) / kBlock, {});
      for (int b = 0; b < static_cast<int>(blocks.size()); ++b) {
        const int start = b * kBlock - phase;
        const auto entry = [&](int x) {
          if (entries == Entries::kInterleaved) {
            return 2 * across_.first[x] + (across_.count[x] == 2 ? 1 : 0);
          }
          return entries == Entries::kPerPixel ? x : across_.first[x];
        };
        blocks[b].base = entry(std::max(start, 0));
        for (int x = std::max(start, 0); x < std::min(start + kBlock, width_); ++x) {
          const int reach = entry(x) - blocks[b].base;
          fits = fits && reach < kBlock;
          const bool seam = entries == Entries::kPerDotAndSeams && across_.count[x] == 2;
          blocks[b].pick[x - start] =
              static_cast<std::uint8_t>(reach % kBlock | (seam ? kBlock : 0));
        }
      }
    }
    return fits;
  };
  if (per_dot && seams && plan(Entries::kInterleaved)) {
    entries_ = Entries::kInterleaved;
  } else if (per_dot && plan(seams ? Entries::kPerDotAndSeams : Entries::kPerDot)) {
    entries_ = seams ? Entries::kPerDotAndSeams : Entries::kPerDot;
  } else {
    entries_ = Entries::kPerPixel;
    plan(entries_);
  }
  half_ = entries_ == Entries::kPerPixel      ? width_ + kBlock
          : entries_ == Entries::kInterleaved ? source_width_ + kBlock / 2
                                              : source_width_ + kBlock;
  mixed_.assign(static_cast<std::size_t>(2) * half_, 0);
}

// Dots [first, end) of a row into its entries: their colours, and the seams
// on either side of them where the target has seams.
void SharpScaler::ScaleDots(const std::uint8_t* dots, int first, int end, std::uint32_t* entries) {
  const int from = std::max(first - 1, 0), to = std::min(end, source_width_ - 1);
  if (entries_ == Entries::kInterleaved) {
    const int done =
        InterleaveFast(avx2_, colours_.data(), dots, seam_weights_.data(), first, to, entries);
    for (int x = done; x < end; ++x) entries[2 * x] = colours_[dots[x]];
    const auto seam = [&](int x) {
      entries[2 * x + 1] = MixPair(entries[2 * x], entries[2 * x + 2], seam_weights_[x] & 0xFFFF);
    };
    if (from < first) seam(from);
    for (int x = done; x < to; ++x) seam(x);
    return;
  }
  const int done = ColoursOfFast(avx2_, colours_.data(), dots, first, end, entries);
  for (int x = done; x < end; ++x) entries[x] = colours_[dots[x]];
  if (entries_ == Entries::kPerDotAndSeams && from < to) {
    MixNeighbours(avx2_, entries + from, &seam_weights_[from], to - from, entries + half_ + from);
  }
}

void SharpScaler::ScaleRow(const std::uint8_t* dots, std::uint32_t* entries) {
  if (entries_ != Entries::kPerPixel) return ScaleDots(dots, 0, source_width_, entries);
  for (int x = 0; x < width_; ++x) {
    entries[x] = MixDots(colours_.data(), dots + across_.first[x],
                         &across_.weight[across_.offset[x]], across_.count[x]);
  }
}

// Entries [from, end) of the rows target row y mixes, mixed into mixed_.
void SharpScaler::MixEntries(int y, int from, int end) {
  const int first = down_.first[y], count = down_.count[y];
  rows_to_mix_.resize(count);
  const int halves = entries_ == Entries::kPerDotAndSeams ? 2 : 1;
  for (int half = 0; half < halves; ++half) {
    const int offset = half * half_ + from;
    for (int i = 0; i < count; ++i) rows_to_mix_[i] = Row(first + i) + offset;
    MixRows(avx2_, rows_to_mix_.data(), &down_.weight[down_.offset[y]], count, end - from,
            &mixed_[offset]);
  }
}

void SharpScaler::Pick(const std::uint32_t* entries, int left, int right,
                       std::uint32_t* out) const {
  const int phase = PhaseOf(out);
  scaler_kernels::Pick(avx2_, entries_ == Entries::kPerDotAndSeams, blocks_[phase].data(), phase,
                       entries, entries + half_, left, right, width_, out);
}

std::vector<SharpScaler::Band> SharpScaler::Scale(const IndexedPicture& picture, void* target,
                                                  int width, int height, std::ptrdiff_t pitch) {
  std::vector<Band> bands;
  if (width <= 0 || height <= 0 || picture.width <= 0 || picture.height <= 0) return bands;
  Prepare(picture, target, width, height, pitch);

  for (int y : to_scale_) {
    const std::uint8_t* dots = &picture.dots[static_cast<std::size_t>(y) * picture.width];
    used_[y] = ColoursIn(dots, picture.width);
    ScaleRow(dots, Row(y));
  }
  for (int y : to_recolour_) {
    const Columns columns = recoloured_columns_[y];
    ScaleDots(&picture.dots[static_cast<std::size_t>(y) * picture.width], columns.first,
              columns.end, Row(y));
  }

  auto* out = static_cast<std::uint8_t*>(target);
  // The last target row picked from one scaled row, for copying it to the
  // rows after it that show the same where that costs less.
  struct Picked {
    int row = -1, left = 0, right = 0;
    const std::uint32_t* pixels = nullptr;
  } picked;
  for (int y = 0; y < height; ++y, out += pitch) {
    // The source columns that changed in any of the rows this row mixes,
    // and the target columns they reach.
    const int first = down_.first[y], count = down_.count[y];
    int from = picture.width, to = 0;
    for (int i = first; i < first + count; ++i) {
      if (changed_[i].first == changed_[i].end) continue;
      from = std::min(from, changed_[i].first);
      to = std::max(to, changed_[i].end);
    }
    if (from >= to) continue;
    const int left = column_begin_[from], right = column_end_[to - 1];
    if (!bands.empty() && bands.back().end == y) {
      Band& band = bands.back();
      ++band.end;
      band.left = std::min(band.left, left);
      band.right = std::max(band.right, right);
    } else {
      bands.push_back({y, y + 1, left, right});
    }
    auto* line = reinterpret_cast<std::uint32_t*>(out);
    // A seam between two rows of the same dots is either row.
    const std::uint8_t* dots = &picture.dots[static_cast<std::size_t>(first) * picture.width];
    if (count == 1 || (count == 2 && std::memcmp(dots, dots + picture.width, picture.width) == 0)) {
      // With AVX2 every target row is picked, so that all go past the
      // caches; else a row the same as the one above is copied from it,
      // which costs less.
      if (!avx2_ && picked.row == first && picked.left == left && picked.right == right) {
        std::memcpy(line + left, picked.pixels + left, static_cast<std::size_t>(right - left) * 4);
      } else {
        Pick(Row(first), left, right, line);
      }
      picked = {first, left, right, line};
      continue;
    }
    picked.row = -1;
    // The entries the blocks of [left, right) read.
    const int phase = PhaseOf(line);
    const std::vector<Block>& blocks = blocks_[phase];
    MixEntries(y, blocks[(left + phase) / kBlock].base,
               blocks[(right - 1 + phase) / kBlock].base + kBlock);
    Pick(mixed_.data(), left, right, line);
  }
  Fence(avx2_);
  return bands;
}

}  // namespace host

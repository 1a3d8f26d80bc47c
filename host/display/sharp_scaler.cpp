#include "host/display/sharp_scaler.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace host {
namespace {

constexpr std::uint32_t kLanes = 0x00FF00FF;
constexpr std::uint32_t kRounding = 0x00800080;
// Mixes the colours of dots byte by byte: two lanes of each word at a time,
// with room for the 16-bit sums since the weights add up to 256.
std::uint32_t MixDots(const std::uint32_t* colours, const std::uint8_t* dots,
                      const std::uint16_t* weights, int count) {
  std::uint32_t low = kRounding, high = kRounding;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t word = colours[dots[i]];
    low += (word & kLanes) * weights[i];
    high += (word >> 8 & kLanes) * weights[i];
  }
  return (low >> 8 & kLanes) | (high & ~kLanes);
}

// Byte by byte in 16 bits, which the compiler turns into wide multiplies.
void MixTwoRowsPlain(const std::uint8_t* a, const std::uint8_t* b, std::uint16_t wa,
                     std::uint16_t wb, int bytes, std::uint8_t* out) {
  for (int i = 0; i < bytes; ++i) {
    out[i] =
        static_cast<std::uint8_t>(static_cast<std::uint16_t>(a[i] * wa + b[i] * wb + 128) >> 8);
  }
}

#if defined(__x86_64__)
// The same, 32 bytes at a time: with wa + wb = 256 the mix is
// b + ((a - b) * wa + 128) / 256, rounded down, which one rounding multiply
// of (a - b) * 128 by wa gives exactly.
[[gnu::target("avx2")]] inline __m256i MixHalf(__m256i a16, __m256i b16, __m256i weight) {
  const __m256i difference = _mm256_slli_epi16(_mm256_sub_epi16(a16, b16), 7);
  return _mm256_add_epi16(b16, _mm256_mulhrs_epi16(difference, weight));
}

[[gnu::target("avx2")]] void MixTwoRowsAvx2(const std::uint8_t* a, const std::uint8_t* b,
                                            std::uint16_t wa, std::uint16_t wb, int bytes,
                                            std::uint8_t* out) {
  const __m256i weight = _mm256_set1_epi16(static_cast<short>(wa));
  const __m256i zero = _mm256_setzero_si256();
  int i = 0;
  for (; i + 32 <= bytes; i += 32) {
    const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
    const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
    const __m256i low =
        MixHalf(_mm256_unpacklo_epi8(va, zero), _mm256_unpacklo_epi8(vb, zero), weight);
    const __m256i high =
        MixHalf(_mm256_unpackhi_epi8(va, zero), _mm256_unpackhi_epi8(vb, zero), weight);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(low, high));
  }
  MixTwoRowsPlain(a + i, b + i, wa, wb, bytes - i, out + i);
}

#endif

// A pixel mixed from two, by the weight of the first.
std::uint32_t MixPair(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
  const std::uint32_t low = (a & kLanes) * weight + (b & kLanes) * (256 - weight) + kRounding;
  const std::uint32_t high =
      (a >> 8 & kLanes) * weight + (b >> 8 & kLanes) * (256 - weight) + kRounding;
  return (low >> 8 & kLanes) | (high & ~kLanes);
}

// Pixel i of out mixes pixels i and i + 1 of a by weights[i], which holds the
// weight of the first twice, in both 16-bit halves.
void MixNeighboursPlain(const std::uint32_t* a, const std::uint32_t* weights, int count,
                        std::uint32_t* out) {
  for (int i = 0; i < count; ++i) out[i] = MixPair(a[i], a[i + 1], weights[i] & 0xFFFF);
}

#if defined(__x86_64__)
// The same, eight pixels at a time.
[[gnu::target("avx2")]] void MixNeighboursAvx2(const std::uint32_t* a, const std::uint32_t* weights,
                                               int count, std::uint32_t* out) {
  const __m256i zero = _mm256_setzero_si256();
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
    const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i + 1));
    const __m256i weight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + i));
    // Pixels 0, 1, 4, 5 low and 2, 3, 6, 7 high, each with its weight four times.
    const __m256i low =
        MixHalf(_mm256_unpacklo_epi8(first, zero), _mm256_unpacklo_epi8(second, zero),
                _mm256_unpacklo_epi32(weight, weight));
    const __m256i high =
        MixHalf(_mm256_unpackhi_epi8(first, zero), _mm256_unpackhi_epi8(second, zero),
                _mm256_unpackhi_epi32(weight, weight));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(low, high));
  }
  MixNeighboursPlain(a + i, weights + i, count - i, out + i);
}

#endif

void MixNeighbours([[maybe_unused]] bool avx2, const std::uint32_t* a, const std::uint32_t* weights,
                   int count, std::uint32_t* out) {
#if defined(__x86_64__)
  if (avx2) return MixNeighboursAvx2(a, weights, count, out);
#endif
  MixNeighboursPlain(a, weights, count, out);
}

void MixTwoRows([[maybe_unused]] bool avx2, const std::uint8_t* a, const std::uint8_t* b,
                std::uint16_t wa, std::uint16_t wb, int bytes, std::uint8_t* out) {
#if defined(__x86_64__)
  if (avx2) return MixTwoRowsAvx2(a, b, wa, wb, bytes, out);
#endif
  MixTwoRowsPlain(a, b, wa, wb, bytes, out);
}

void MixRows(bool avx2, const std::uint32_t* const* rows, const std::uint16_t* weights, int count,
             int width, std::uint32_t* out) {
  if (count == 2) {
    MixTwoRows(avx2, reinterpret_cast<const std::uint8_t*>(rows[0]),
               reinterpret_cast<const std::uint8_t*>(rows[1]), weights[0], weights[1], width * 4,
               reinterpret_cast<std::uint8_t*>(out));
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

// Target pixels [left, right) of a row, from the entries their blocks
// pick; block b holds pixels from b * 8 - phase on.
void PickPlain(const SharpScaler::Block* blocks, int phase, const std::uint32_t* colours,
               const std::uint32_t* seams, int left, int right, std::uint32_t* out) {
  constexpr int kBlock = SharpScaler::kBlock;
  for (int x = left; x < right; ++x) {
    const SharpScaler::Block& block = blocks[(x + phase) / kBlock];
    const std::uint8_t pick = block.pick[(x + phase) % kBlock];
    out[x] = (pick & kBlock ? seams : colours)[block.base + (pick & (kBlock - 1))];
  }
}

#if defined(__x86_64__)
// The same, a block at a time: its eight entries shuffled into place, and
// where the target has seams, the seams' blended in.
template <bool kSeams>
[[gnu::target("avx2")]] inline __m256i PickBlock(const SharpScaler::Block& block,
                                                 const std::uint32_t* colours,
                                                 const std::uint32_t* seams) {
  const __m256i pick =
      _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(block.pick)));
  const __m256i from_colours = _mm256_permutevar8x32_epi32(
      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(colours + block.base)), pick);
  if constexpr (!kSeams) return from_colours;
  const __m256i from_seams = _mm256_permutevar8x32_epi32(
      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(seams + block.base)), pick);
  // Bit 3 of a pick, moved up to the sign bit that chooses in a blend.
  const __m256 seam = _mm256_castsi256_ps(_mm256_slli_epi32(pick, 28));
  return _mm256_castps_si256(
      _mm256_blendv_ps(_mm256_castsi256_ps(from_colours), _mm256_castsi256_ps(from_seams), seam));
}

// Block b, where only part of it falls inside [left, right).
template <bool kSeams>
[[gnu::target("avx2")]] void PickPart(const SharpScaler::Block* blocks, int b, int phase,
                                      const std::uint32_t* colours, const std::uint32_t* seams,
                                      int left, int right, std::uint32_t* out) {
  const int start = b * SharpScaler::kBlock - phase;
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i inside =
      _mm256_and_si256(_mm256_cmpgt_epi32(lanes, _mm256_set1_epi32(left - start - 1)),
                       _mm256_cmpgt_epi32(_mm256_set1_epi32(right - start), lanes));
  _mm256_maskstore_epi32(reinterpret_cast<int*>(out + start), inside,
                         PickBlock<kSeams>(blocks[b], colours, seams));
}

// The blocks fall on 32-byte boundaries of out, so that whole ones go past
// the caches: the window system reads the pixels next, not this thread. A
// block that lies in the row's `width` is written whole even where it reaches
// past [left, right), with those pixels as they are: a masked store among
// stores past the caches costs more than the few pixels.
template <bool kSeams>
[[gnu::target("avx2")]] void PickAvx2(const SharpScaler::Block* blocks, int phase,
                                      const std::uint32_t* colours, const std::uint32_t* seams,
                                      int left, int right, int width, std::uint32_t* out) {
  constexpr int kBlock = SharpScaler::kBlock;
  const int first = (left + phase) / kBlock, last = (right - 1 + phase) / kBlock;
  // Blocks [whole, end) lie inside the row.
  const int whole = std::max(first, (phase + kBlock - 1) / kBlock);
  const int end = std::min(last + 1, (width + phase) / kBlock);
  if (first < whole) PickPart<kSeams>(blocks, first, phase, colours, seams, left, right, out);
  for (int b = whole; b < end; ++b) {
    _mm256_stream_si256(reinterpret_cast<__m256i*>(out + b * kBlock - phase),
                        PickBlock<kSeams>(blocks[b], colours, seams));
  }
  if (last >= end && !(last == first && first < whole)) {
    PickPart<kSeams>(blocks, last, phase, colours, seams, left, right, out);
  }
}

// The colour set of the first dots of a row, four at a time; `done` tells
// how many it took.
[[gnu::target("avx2")]] std::uint64_t ColoursInAvx2(const std::uint8_t* dots, int count,
                                                    int& done) {
  const __m256i one = _mm256_set1_epi64x(1), number = _mm256_set1_epi64x(63);
  __m256i set = _mm256_setzero_si256();
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    std::int32_t four;
    std::memcpy(&four, dots + i, 4);
    const __m256i numbers = _mm256_and_si256(_mm256_cvtepu8_epi64(_mm_cvtsi32_si128(four)), number);
    set = _mm256_or_si256(set, _mm256_sllv_epi64(one, numbers));
  }
  done = i;
  const __m128i half = _mm_or_si128(_mm256_castsi256_si128(set), _mm256_extracti128_si256(set, 1));
  return static_cast<std::uint64_t>(
      _mm_cvtsi128_si64(_mm_or_si128(half, _mm_unpackhi_epi64(half, half))));
}

// The colours of eight dots. One load for each is faster than a gather.
[[gnu::target("avx2")]] inline __m256i EightColours(const std::uint32_t* colours,
                                                    const std::uint8_t* dots) {
  const auto colour = [&](int i) { return static_cast<int>(colours[dots[i]]); };
  return _mm256_setr_epi32(colour(0), colour(1), colour(2), colour(3), colour(4), colour(5),
                           colour(6), colour(7));
}

// Entries [2 * x, 2 * end) of dots [x, end), eight dots at a time: each
// dot's colour followed by its seam with the next dot, which must be there.
// Returns the dot it stopped at.
[[gnu::target("avx2")]] int InterleaveAvx2(const std::uint32_t* colours, const std::uint8_t* dots,
                                           const std::uint32_t* weights, int x, int end,
                                           std::uint32_t* entries) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i after = _mm256_setr_epi32(1, 2, 3, 4, 5, 6, 7, 7);
  for (; x + 8 <= end; x += 8) {
    const __m256i here = EightColours(colours, dots + x);
    const __m256i next = _mm256_insert_epi32(_mm256_permutevar8x32_epi32(here, after),
                                             static_cast<int>(colours[dots[x + 8]]), 7);
    const __m256i weight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + x));
    const __m256i low = MixHalf(_mm256_unpacklo_epi8(here, zero), _mm256_unpacklo_epi8(next, zero),
                                _mm256_unpacklo_epi32(weight, weight));
    const __m256i high = MixHalf(_mm256_unpackhi_epi8(here, zero), _mm256_unpackhi_epi8(next, zero),
                                 _mm256_unpackhi_epi32(weight, weight));
    const __m256i seams = _mm256_packus_epi16(low, high);
    // Dots 0, 1, 4, 5 with their seams, then 2, 3, 6, 7.
    const __m256i first = _mm256_unpacklo_epi32(here, seams);
    const __m256i second = _mm256_unpackhi_epi32(here, seams);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(entries + 2 * x),
                        _mm256_permute2x128_si256(first, second, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(entries + 2 * x + 8),
                        _mm256_permute2x128_si256(first, second, 0x31));
  }
  return x;
}

// The colours of dots [x, end), eight at a time; returns the dot it stopped at.
[[gnu::target("avx2")]] int ColoursOfAvx2(const std::uint32_t* colours, const std::uint8_t* dots,
                                          int x, int end, std::uint32_t* out) {
  for (; x + 8 <= end; x += 8) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), EightColours(colours, dots + x));
  }
  return x;
}

// Which of 32 dots have colours in a set, as bits: the set by a colour
// number's low four bits, each a byte of bits for its high four, 0 to 7 in
// `low` and 8 to 15 in `high`.
[[gnu::target("avx2")]] inline std::uint32_t Members(const std::uint8_t* dots, __m256i low,
                                                     __m256i high) {
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i bit_of = _mm256_broadcastsi128_si256(
      _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128));
  const __m256i numbers = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dots));
  const __m256i column = _mm256_and_si256(numbers, nibble);
  // The sign bit of a number is its high four's bit 3.
  const __m256i bits = _mm256_blendv_epi8(_mm256_shuffle_epi8(low, column),
                                          _mm256_shuffle_epi8(high, column), numbers);
  const __m256i bit =
      _mm256_shuffle_epi8(bit_of, _mm256_and_si256(_mm256_srli_epi16(numbers, 4), nibble));
  return static_cast<std::uint32_t>(
      _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_and_si256(bits, bit), bit)));
}

// Moves first and end inward, 32 dots at a time, to the first and the last
// dot of the row in the set; where fewer than 32 dots are left between them,
// the caller goes on one dot at a time.
[[gnu::target("avx2")]] void FindMembers(const std::uint8_t* dots,
                                         const std::array<std::uint8_t, 32>& set, int& first,
                                         int& end) {
  const __m256i low =
      _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&set[0])));
  const __m256i high =
      _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&set[16])));
  for (; first + 32 <= end; first += 32) {
    if (const std::uint32_t found = Members(dots + first, low, high)) {
      first += __builtin_ctz(found);
      break;
    }
  }
  for (; end - 32 >= first; end -= 32) {
    if (const std::uint32_t found = Members(dots + end - 32, low, high)) {
      end -= __builtin_clz(found);
      break;
    }
  }
}
#endif

bool HasAvx2() {
#if defined(__x86_64__)
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

}  // namespace

SharpScaler::SharpScaler(PixelLayout layout, Instructions instructions)
    : layout_(layout), avx2_(instructions == Instructions::kWidest && HasAvx2()) {}

SharpScaler::ColourSet SharpScaler::ColoursIn(const std::uint8_t* dots, int count) const {
  ColourSet set = 0;
  int i = 0;
#if defined(__x86_64__)
  if (avx2_) set = ColoursInAvx2(dots, count, i);
#endif
  for (; i < count; ++i) set |= ColourSet{1} << (dots[i] % 64);
  return set;
}

// The columns from the first to the last dot whose colour changed.
SharpScaler::Columns SharpScaler::RecolouredColumns(const std::uint8_t* dots, int count) const {
  int first = 0, end = count;
#if defined(__x86_64__)
  if (avx2_) FindMembers(dots, recoloured_, first, end);
#endif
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
    int done = first;
#if defined(__x86_64__)
    if (avx2_) {
      done = InterleaveAvx2(colours_.data(), dots, seam_weights_.data(), first, to, entries);
    }
#endif
    for (int x = done; x < end; ++x) entries[2 * x] = colours_[dots[x]];
    const auto seam = [&](int x) {
      entries[2 * x + 1] = MixPair(entries[2 * x], entries[2 * x + 2], seam_weights_[x] & 0xFFFF);
    };
    if (from < first) seam(from);
    for (int x = done; x < to; ++x) seam(x);
    return;
  }
  int done = first;
#if defined(__x86_64__)
  if (avx2_) done = ColoursOfAvx2(colours_.data(), dots, first, end, entries);
#endif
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
  const Block* blocks = blocks_[phase].data();
#if defined(__x86_64__)
  if (avx2_) {
    const bool seams = entries_ == Entries::kPerDotAndSeams;
    return (seams ? PickAvx2<true> : PickAvx2<false>)(blocks, phase, entries, entries + half_, left,
                                                      right, width_, out);
  }
#endif
  PickPlain(blocks, phase, entries, entries + half_, left, right, out);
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
#if defined(__x86_64__)
  if (avx2_) _mm_sfence();
#endif
  return bands;
}

}  // namespace host

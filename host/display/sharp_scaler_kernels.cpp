#include "host/display/sharp_scaler_kernels.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace host::scaler_kernels {
namespace {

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

// Target pixels [left, right) of a row, from the entries their blocks
// pick; block b holds pixels from b * 8 - phase on.
void PickPlain(const Block* blocks, int phase, const std::uint32_t* colours,
               const std::uint32_t* seams, int left, int right, std::uint32_t* out) {
  for (int x = left; x < right; ++x) {
    const Block& block = blocks[(x + phase) / kBlock];
    const std::uint8_t pick = block.pick[(x + phase) % kBlock];
    out[x] = (pick & kBlock ? seams : colours)[block.base + (pick & (kBlock - 1))];
  }
}

#if defined(__x86_64__)
// The same, a block at a time: its eight entries shuffled into place, and
// where the target has seams, the seams' blended in.
template <bool kSeams>
[[gnu::target("avx2")]] inline __m256i PickBlock(const Block& block, const std::uint32_t* colours,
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
[[gnu::target("avx2")]] void PickPart(const Block* blocks, int b, int phase,
                                      const std::uint32_t* colours, const std::uint32_t* seams,
                                      int left, int right, std::uint32_t* out) {
  const int start = b * kBlock - phase;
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
[[gnu::target("avx2")]] void PickAvx2(const Block* blocks, int phase, const std::uint32_t* colours,
                                      const std::uint32_t* seams, int left, int right, int width,
                                      std::uint32_t* out) {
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

void MixTwoRows([[maybe_unused]] bool avx2, const std::uint8_t* a, const std::uint8_t* b,
                std::uint16_t wa, std::uint16_t wb, int bytes, std::uint8_t* out) {
#if defined(__x86_64__)
  if (avx2) return MixTwoRowsAvx2(a, b, wa, wb, bytes, out);
#endif
  MixTwoRowsPlain(a, b, wa, wb, bytes, out);
}

}  // namespace

bool HasAvx2() {
#if defined(__x86_64__)
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

void MixNeighbours([[maybe_unused]] bool avx2, const std::uint32_t* a, const std::uint32_t* weights,
                   int count, std::uint32_t* out) {
#if defined(__x86_64__)
  if (avx2) return MixNeighboursAvx2(a, weights, count, out);
#endif
  MixNeighboursPlain(a, weights, count, out);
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

void Pick([[maybe_unused]] bool avx2, [[maybe_unused]] bool has_seams, const Block* blocks,
          int phase, const std::uint32_t* colours, const std::uint32_t* seams, int left, int right,
          [[maybe_unused]] int width, std::uint32_t* out) {
#if defined(__x86_64__)
  if (avx2) {
    return (has_seams ? PickAvx2<true> : PickAvx2<false>)(blocks, phase, colours, seams, left,
                                                          right, width, out);
  }
#endif
  PickPlain(blocks, phase, colours, seams, left, right, out);
}

void Fence([[maybe_unused]] bool avx2) {
#if defined(__x86_64__)
  if (avx2) _mm_sfence();
#endif
}

std::uint64_t ColoursInFast([[maybe_unused]] bool avx2, [[maybe_unused]] const std::uint8_t* dots,
                            [[maybe_unused]] int count, int& done) {
  done = 0;
#if defined(__x86_64__)
  if (avx2) return ColoursInAvx2(dots, count, done);
#endif
  return 0;
}

int InterleaveFast([[maybe_unused]] bool avx2, [[maybe_unused]] const std::uint32_t* colours,
                   [[maybe_unused]] const std::uint8_t* dots,
                   [[maybe_unused]] const std::uint32_t* weights, int x, [[maybe_unused]] int end,
                   [[maybe_unused]] std::uint32_t* entries) {
#if defined(__x86_64__)
  if (avx2) return InterleaveAvx2(colours, dots, weights, x, end, entries);
#endif
  return x;
}

int ColoursOfFast([[maybe_unused]] bool avx2, [[maybe_unused]] const std::uint32_t* colours,
                  [[maybe_unused]] const std::uint8_t* dots, int x, [[maybe_unused]] int end,
                  [[maybe_unused]] std::uint32_t* out) {
#if defined(__x86_64__)
  if (avx2) return ColoursOfAvx2(colours, dots, x, end, out);
#endif
  return x;
}

void FindMembersFast([[maybe_unused]] bool avx2, [[maybe_unused]] const std::uint8_t* dots,
                     [[maybe_unused]] const std::array<std::uint8_t, 32>& set,
                     [[maybe_unused]] int& first, [[maybe_unused]] int& end) {
#if defined(__x86_64__)
  if (avx2) FindMembers(dots, set, first, end);
#endif
}

}  // namespace host::scaler_kernels

#pragma once

#include <array>
#include <cstdint>

// The scaler's work on rows of pixels. Each kernel runs on AVX2 where its
// `avx2` says so, which only HasAvx2() may allow, else in plain C++; the
// two give the same bytes.
namespace host::scaler_kernels {

bool HasAvx2();

constexpr std::uint32_t kLanes = 0x00FF00FF;
constexpr std::uint32_t kRounding = 0x00800080;

// Mixes the colours of dots byte by byte: two lanes of each word at a time,
// with room for the 16-bit sums since the weights add up to 256.
inline std::uint32_t MixDots(const std::uint32_t* colours, const std::uint8_t* dots,
                             const std::uint16_t* weights, int count) {
  std::uint32_t low = kRounding, high = kRounding;
  for (int i = 0; i < count; ++i) {
    const std::uint32_t word = colours[dots[i]];
    low += (word & kLanes) * weights[i];
    high += (word >> 8 & kLanes) * weights[i];
  }
  return (low >> 8 & kLanes) | (high & ~kLanes);
}

// A pixel mixed from two, by the weight of the first.
inline std::uint32_t MixPair(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
  const std::uint32_t low = (a & kLanes) * weight + (b & kLanes) * (256 - weight) + kRounding;
  const std::uint32_t high =
      (a >> 8 & kLanes) * weight + (b >> 8 & kLanes) * (256 - weight) + kRounding;
  return (low >> 8 & kLanes) | (high & ~kLanes);
}

// Pixel i of out mixes pixels i and i + 1 of a by weights[i], which holds the
// weight of the first twice, in both 16-bit halves.
void MixNeighbours(bool avx2, const std::uint32_t* a, const std::uint32_t* weights, int count,
                   std::uint32_t* out);
// Pixel x of out mixes pixel x of `count` rows by their weights.
void MixRows(bool avx2, const std::uint32_t* const* rows, const std::uint16_t* weights, int count,
             int width, std::uint32_t* out);

// Eight target pixels of a row, each entry base + (pick & 7) of its
// scaled row, from the seams where pick & 8.
constexpr int kBlock = 8;
struct Block {
  std::int32_t base;
  std::uint8_t pick[kBlock];
};

// Target pixels [left, right) of a row `width` pixels long, from the
// entries their blocks pick, in `colours` or, where the row `has_seams`, in
// `seams`; block b holds pixels from b * 8 - phase on. With AVX2 the stores
// go past the caches, and Fence must follow the last of them.
void Pick(bool avx2, bool has_seams, const Block* blocks, int phase, const std::uint32_t* colours,
          const std::uint32_t* seams, int left, int right, int width, std::uint32_t* out);
void Fence(bool avx2);

// The parts that AVX2 does faster, from the start of a row: each tells
// where it stopped, for the caller to go on dot by dot, and without AVX2
// stops where it starts.
//
// The colour set of the first dots of a row, by their numbers modulo 64;
// `done` tells how many it took.
std::uint64_t ColoursInFast(bool avx2, const std::uint8_t* dots, int count, int& done);
// Entries [2 * x, 2 * end) of dots [x, end): each dot's colour followed by
// its seam with the next dot, which must be there. Returns the dot it
// stopped at.
int InterleaveFast(bool avx2, const std::uint32_t* colours, const std::uint8_t* dots,
                   const std::uint32_t* weights, int x, int end, std::uint32_t* entries);
// The colours of dots [x, end); returns the dot it stopped at.
int ColoursOfFast(bool avx2, const std::uint32_t* colours, const std::uint8_t* dots, int x, int end,
                  std::uint32_t* out);
// Moves first and end inward to the first and the last dot of the row
// whose colour is in a set: by a colour number's low four bits, a byte of
// bits for its high four, 0 to 7, then 8 to 15.
void FindMembersFast(bool avx2, const std::uint8_t* dots, const std::array<std::uint8_t, 32>& set,
                     int& first, int& end);

}  // namespace host::scaler_kernels

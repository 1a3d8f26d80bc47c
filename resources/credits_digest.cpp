#include "resources/resources.h"

#include <algorithm>

namespace resources {
namespace {

// FNV-1a, 64 bits.
constexpr std::uint64_t kOffsetBasis = 0xCBF29CE484222325ull;
constexpr std::uint64_t kPrime = 0x100000001B3ull;

std::uint64_t Mix(std::uint64_t hash, const machine::ShortString<81>& text) {
  hash = (hash ^ text.length) * kPrime;
  // A damaged length byte must not lead the digest out of the string.
  const std::size_t length = std::min<std::size_t>(text.length, text.chars.size());
  for (std::size_t i = 0; i < length; ++i) hash = (hash ^ text.chars[i]) * kPrime;
  return hash;
}

}  // namespace

std::uint64_t DigestOfCredits(const machine::ShortString<81>& credit,
                              const machine::ShortString<81>& title) {
  return Mix(Mix(kOffsetBasis, credit), title);
}

}  // namespace resources

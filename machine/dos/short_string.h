#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace machine {

// A length byte followed by up to Capacity character bytes, laid out as the
// DOS-era string type it stands for: sizeof is exactly 1 + Capacity.
template <std::size_t Capacity>
struct ShortString {
  static_assert(Capacity >= 1 && Capacity <= 255);
  std::uint8_t length;
  std::array<std::uint8_t, Capacity> chars;

  std::span<const std::uint8_t> Text() const { return {chars.data(), length}; }
  // Characters are numbered from 1, as the show counts them.
  std::uint8_t operator[](std::size_t k) const { return chars[k - 1]; }
};

static_assert(sizeof(ShortString<255>) == 256);
static_assert(sizeof(ShortString<81>) == 82);

}  // namespace machine

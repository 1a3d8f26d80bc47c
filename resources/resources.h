#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "machine/short_string.h"

// The show's built-in data, generated at build time from the files in this
// folder after the resource checks have passed. Everything is constant and is
// read in place.
namespace resources {

struct PaletteRecord {
  std::uint8_t index, r, g, b;
};

inline constexpr std::size_t kPictureRows = 91;
inline constexpr std::size_t kPictureColumns = 136;

// Indexed 0..2 here; the show numbers its messages 1..3.
extern const machine::ShortString<255> ScrollMessages[3];
extern const machine::ShortString<81> CreditLine;
extern const machine::ShortString<81> TitleLine;
extern const std::uint8_t ScenePicture[kPictureRows][kPictureColumns];
extern const std::span<const PaletteRecord> ScenePaletteTable;
// The player is handed a song by the address of its first byte; the sizes are
// for those who look at the songs whole. All sizes are what the content brought.
extern const std::uint8_t SongOne[];
extern const std::uint8_t SongTwo[];
extern const std::size_t SongOneSize, SongTwoSize;
extern const std::span<const std::uint8_t> LogoScreenA;
extern const std::span<const std::uint8_t> LogoScreenB;

// Digest of CreditLine and TitleLine (length bytes and characters), made by
// the resource step at build time; the show compares it at start-up.
extern const std::uint64_t CreditsDigest;
std::uint64_t DigestOfCredits(const machine::ShortString<81>& credit,
                              const machine::ShortString<81>& title);

}  // namespace resources

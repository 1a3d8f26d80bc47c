#pragma once

#include <cstddef>
#include <cstdint>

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
inline constexpr std::size_t kPaletteRecords = 153;
inline constexpr std::size_t kSongOneSize = 17716;
inline constexpr std::size_t kSongTwoSize = 5044;
inline constexpr std::size_t kLogoScreenASize = 2904;
inline constexpr std::size_t kLogoScreenBSize = 1924;

// Indexed 0..2 here; the show numbers its messages 1..3.
extern const machine::ShortString<255> ScrollMessages[3];
extern const machine::ShortString<81> CreditLine;
extern const machine::ShortString<81> TitleLine;
extern const std::uint8_t ScenePicture[kPictureRows][kPictureColumns];
extern const PaletteRecord ScenePaletteTable[kPaletteRecords];
extern const std::uint8_t SongOne[kSongOneSize];
extern const std::uint8_t SongTwo[kSongTwoSize];
extern const std::uint8_t LogoScreenA[kLogoScreenASize];
extern const std::uint8_t LogoScreenB[kLogoScreenBSize];

// Digest of CreditLine and TitleLine (length bytes and characters), made by
// the resource step at build time; the show compares it at start-up.
extern const std::uint64_t CreditsDigest;
std::uint64_t DigestOfCredits(const machine::ShortString<81>& credit,
                              const machine::ShortString<81>& title);

}  // namespace resources

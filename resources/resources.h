#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "machine/dos/short_string.h"

// The show's items. Ours are built in, generated at build time from the files
// in this folder after the resource checks have passed; a content pack's may
// take their place before the show starts (UseItems), and from then on they
// stay as they are and are read in place.
namespace resources {

struct PaletteRecord {
  std::uint8_t index, r, g, b;
};

inline constexpr std::size_t kPictureRows = 91;
inline constexpr std::size_t kPictureColumns = 136;

// Indexed 0..2 here; the show numbers its messages 1..3.
extern machine::ShortString<255> ScrollMessages[3];
extern machine::ShortString<81> CreditLine;
extern machine::ShortString<81> TitleLine;
extern std::uint8_t ScenePicture[kPictureRows][kPictureColumns];
extern std::span<const PaletteRecord> ScenePaletteTable;
// The player is handed a song by the address of its first byte; the sizes are
// for those who look at the songs whole. All sizes are what the content brought.
extern std::span<const std::uint8_t> SongOne;
extern std::span<const std::uint8_t> SongTwo;
extern std::span<const std::uint8_t> LogoScreenA;
extern std::span<const std::uint8_t> LogoScreenB;

// Digest of CreditLine and TitleLine (length bytes and characters), made with
// the items; the show compares it at start-up.
extern std::uint64_t CreditsDigest;

struct ShowItems;
// The items as they stand now, and the items of a content pack that passed
// its checks put in their place. Only before the show starts: the show reads
// them in place while it runs.
ShowItems CurrentItems();
void UseItems(ShowItems items);
std::uint64_t DigestOfCredits(const machine::ShortString<81>& credit,
                              const machine::ShortString<81>& title);

}  // namespace resources

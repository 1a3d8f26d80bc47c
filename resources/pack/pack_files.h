#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "resources/checks.h"

// A content pack's files, read whole, by their names inside the pack
// ("texts/credit_line.txt"). A pack comes from strangers: what is read is
// bounded before it is read, and no name leads outside the pack.
namespace resources {

// Far above what any item needs (the largest, a song, is at most 59 KiB).
inline constexpr std::size_t kMostFileBytes = 1 << 20;
inline constexpr std::size_t kMostPackBytes = 4 << 20;
inline constexpr std::size_t kMostPackFiles = 64;
// Items lie at most one folder deep: a folder deeper is this problem, and is
// not looked into (by the program's walk of a folder, and the page's).
inline constexpr char kTooDeepFolder[] = "no item lies in a folder this deep";

struct PackFile {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

struct PackFiles {
  std::vector<PackFile> files;
  // Of the pack, not an item: each names its file, or none when it is the
  // pack's as a whole (not a zip, no such folder).
  std::vector<Problem> problems;
};

// A folder, or a .zip file: by what the path is.
PackFiles ReadPack(const std::filesystem::path& pack);

PackFiles ReadPackFolder(const std::filesystem::path& folder);
// The zip file's bytes, wherever they came from.
PackFiles ReadPackZip(Bytes zip);

// Shared by both: a name inside a pack that stays inside it, with "/"
// between its parts; empty when it does not.
std::string SafeName(std::string name);

}  // namespace resources

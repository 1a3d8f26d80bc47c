#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "resources/pack/pack_files.h"

// The rules for a pack's files as a zip's directory, or the browser, tells
// them one by one, whoever then reads their bytes (libzip in the program, the
// browser's inflater on the page): which are read, how many bytes at most,
// and the names they get inside the pack.
namespace resources {

class PackGathering {
 public:
  // A zip file of this many bytes; false when it cannot be one.
  bool Begin(std::size_t zip_bytes);
  void NotAZip(const std::string& why);
  // An entry by its name and the size it claims (none when it claims no
  // size): how many bytes to read of it at most, one past its claim to catch
  // a claim that lies; nothing when it is not read.
  std::optional<std::size_t> Admit(const std::string& raw_name, std::optional<std::uint64_t> size,
                                   bool encrypted);
  // No further entry is read: the pack has as many files as it may.
  bool Full() const { return full_; }
  // The bytes read of the entry admitted last, or why they could not be.
  void Take(std::vector<std::uint8_t> bytes);
  void Damaged(const std::string& why);
  // A problem of the pack as a whole, or of one entry.
  void Refuse(std::string file, std::string rule);
  // The files, sorted, without the top folder a zip of a folder puts before them all.
  PackFiles Finish();

 private:
  PackFiles pack_;
  std::string admitted_;
  std::size_t claimed_ = 0, total_ = 0;
  bool full_ = false;
};

}  // namespace resources

/*
 * Builds a pack from zip entries that its caller unpacks, holding them to the limits and naming
 * rules. The calls go Begin, then Admit for each entry with Take or Damaged after it, then Finish.
 * Between Admit and what follows, admitted_ holds the entry's name; empty, it means that no entry
 * is waiting, and Take and Damaged do nothing.
 */
#include "resources/pack/pack_gathering.h"

#include <algorithm>

namespace resources {
namespace {

// A zip made of a folder holds the folder's name before every other; such a
// top folder is not part of the items' names.
void DropCommonTopFolder(std::vector<PackFile>& files) {
  if (files.empty()) return;
  const std::size_t slash = files[0].name.find('/');
  if (slash == std::string::npos) return;
  const std::string top = files[0].name.substr(0, slash + 1);
  // A pack with only texts/ in it also has a common top folder, but one its items' names need.
  for (const char* folder : {"texts/", "scene/", "logos/", "songs/"}) {
    if (top == folder) return;
  }
  for (const PackFile& file : files) {
    if (!file.name.starts_with(top)) return;
  }
  for (PackFile& file : files) file.name.erase(0, top.size());
}

}  // namespace

std::string SafeName(std::string name) {
  // Done first, so that "..\x" is split into parts and caught below.
  std::replace(name.begin(), name.end(), '\\', '/');
  if (name.empty() || name.front() == '/' || name.find(':') != std::string::npos) return {};
  std::size_t start = 0;
  // The `<=` gives a name ending in "/" one last empty part, which refuses it.
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    const std::string_view part(name.data() + start, end - start);
    if (part.empty() || part == "." || part == "..") return {};
    start = end + 1;
  }
  return name;
}

bool PackGathering::Begin(std::size_t zip_bytes) {
  if (zip_bytes == 0) Refuse("", "the file is empty, not a zip file");
  if (zip_bytes > kMostPackBytes) Refuse("", "larger than a pack may be (4 MiB)");
  return pack_.problems.empty();
}

void PackGathering::NotAZip(const std::string& why) {
  Refuse("", "not a zip file, or a damaged one: " + why);
}

std::optional<std::size_t> PackGathering::Admit(const std::string& raw_name,
                                                std::optional<std::uint64_t> size, bool encrypted) {
  admitted_.clear();
  if (full_ || raw_name.ends_with('/')) return std::nullopt;  // a folder of its own
  const std::string name = SafeName(raw_name);
  if (name.empty()) {
    Refuse(raw_name, "the name leads outside the pack");
    return std::nullopt;
  }
  if (pack_.files.size() == kMostPackFiles) {
    Refuse(name, "more than " + std::to_string(kMostPackFiles) + " files in the pack");
    // Later entries are passed over silently, so this is told once.
    full_ = true;
    return std::nullopt;
  }
  if (encrypted) {
    Refuse(name, "the entry is encrypted");
    return std::nullopt;
  }
  // The entry's own size is tested first, so the sum cannot wrap. An unknown size is refused too.
  if (!size || *size > kMostFileBytes || total_ + *size > kMostPackBytes) {
    Refuse(name, "larger than a pack's files may be (1 MiB each, 4 MiB in all)");
    return std::nullopt;
  }
  admitted_ = name;
  claimed_ = static_cast<std::size_t>(*size);
  // One byte more than claimed: an entry said to hold 100 bytes may unpack to 101, enough for Take
  // to see that it is too long.
  return claimed_ + 1;
}

void PackGathering::Take(std::vector<std::uint8_t> bytes) {
  if (admitted_.empty()) return;
  if (bytes.size() != claimed_) {
    Damaged(bytes.size() > claimed_ ? "it holds more than its size" : "it ends early");
    return;
  }
  // Only entries taken count towards the pack's total, not refused or damaged ones.
  total_ += claimed_;
  pack_.files.push_back({std::move(admitted_), std::move(bytes)});
  // A moved-from string need not be empty, and the next call tests for that.
  admitted_.clear();
}

void PackGathering::Damaged(const std::string& why) {
  if (admitted_.empty()) return;
  Refuse(std::move(admitted_), "the entry is damaged: " + why);
  admitted_.clear();
}

void PackGathering::Refuse(std::string file, std::string rule) {
  pack_.problems.push_back({"", "", std::move(rule), std::move(file)});
}

PackFiles PackGathering::Finish() {
  // Waits until now because a common top folder shows only once all names are known.
  DropCommonTopFolder(pack_.files);
  std::sort(pack_.files.begin(), pack_.files.end(),
            [](const PackFile& a, const PackFile& b) { return a.name < b.name; });
  return std::move(pack_);
}

}  // namespace resources

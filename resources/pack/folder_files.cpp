/*
 * Reads a pack from a path: a directory is walked here, anything else is read whole and given to
 * ReadPackZip. Sizes are held against the pack's limits before memory is taken for them. A file
 * that cannot be taken is left out and told as a problem. A folder's files are sorted by name, so
 * the result does not hang on the order in which the file system lists them.
 */
#include <algorithm>
#include <fstream>
#include <system_error>

#include "resources/pack/pack_files.h"

namespace resources {
namespace {

namespace fs = std::filesystem;

// The pack's own folders are walked; the folders in them are too deep.
constexpr int kDeepest = 1;

Problem PackProblem(std::string file, std::string rule) {
  return {"", "", std::move(rule), std::move(file)};
}

// Compares whole path parts, not text, so /pack2/a is not inside /pack. Both paths must be
// resolved already, since a ".." counts here as a part like any other.
bool Inside(const fs::path& path, const fs::path& root) {
  const auto [end, _] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
  return end == root.end();
}

}  // namespace

PackFiles ReadPackFolder(const fs::path& folder) {
  PackFiles pack;
  std::error_code error;
  // The root is resolved because the entries' targets are: with a link left in it, they would not
  // compare as inside.
  const fs::path root = fs::canonical(folder, error);
  if (error) {
    pack.problems.push_back(PackProblem("", "cannot open the folder: " + error.message()));
    return pack;
  }
  std::size_t total = 0;
  fs::recursive_directory_iterator walk(root, error), end;
  for (; !error && walk != end; walk.increment(error)) {
    const fs::directory_entry& entry = *walk;
    const std::string name = entry.path().lexically_relative(root).generic_string();
    // A link is followed only where it stays in the pack.
    const fs::path target = fs::weakly_canonical(entry.path(), error);
    if (error || !Inside(target, root)) {
      pack.problems.push_back(PackProblem(name, "a link to outside the pack"));
      error.clear();
      if (entry.is_directory()) walk.disable_recursion_pending();
      continue;
    }
    if (entry.is_directory(error)) {
      // Entries right under the root have depth 0: texts/ is walked, while texts/old/ has depth 1
      // and is reported and not entered.
      if (walk.depth() >= kDeepest) {
        pack.problems.push_back(PackProblem(name + "/", kTooDeepFolder));
        walk.disable_recursion_pending();
      }
      continue;
    }
    // Ending the walk gives one problem, not one for each further file; the files read so far
    // stay.
    if (pack.files.size() == kMostPackFiles) {
      pack.problems.push_back(
          PackProblem(name, "more than " + std::to_string(kMostPackFiles) + " files in the pack"));
      break;
    }
    const std::uintmax_t size = entry.file_size(error);
    // The size alone is tested first, so the sum cannot wrap.
    if (error || size > kMostFileBytes || total + size > kMostPackBytes) {
      pack.problems.push_back(PackProblem(
          name, error ? "cannot read the file: " + error.message()
                      : "larger than a pack's files may be (1 MiB each, 4 MiB in all)"));
      error.clear();
      continue;
    }
    std::ifstream file(entry.path(), std::ios::binary);
    PackFile read{name, std::vector<std::uint8_t>(size)};
    file.read(reinterpret_cast<char*>(read.bytes.data()), static_cast<std::streamsize>(size));
    // A file that changes size while read is read no further than its size was.
    if (static_cast<std::uintmax_t>(file.gcount()) != size) {
      pack.problems.push_back(PackProblem(name, "cannot read the file"));
      continue;
    }
    total += size;
    pack.files.push_back(std::move(read));
  }
  if (error) pack.problems.push_back(PackProblem("", "cannot read the folder: " + error.message()));
  std::sort(pack.files.begin(), pack.files.end(),
            [](const PackFile& a, const PackFile& b) { return a.name < b.name; });
  return pack;
}

PackFiles ReadPack(const fs::path& pack) {
  std::error_code error;
  if (fs::is_directory(pack, error)) return ReadPackFolder(pack);
  PackFiles files;
  const std::uintmax_t size = fs::file_size(pack, error);
  if (error) {
    files.problems.push_back(PackProblem("", "cannot open the pack: " + error.message()));
    return files;
  }
  if (size > kMostPackBytes) {
    files.problems.push_back(PackProblem("", "larger than a pack may be (4 MiB)"));
    return files;
  }
  std::ifstream file(pack, std::ios::binary);
  std::vector<std::uint8_t> bytes(size);
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  // A file that cannot be opened gives 0 bytes and is caught here too, unless its size is 0.
  if (static_cast<std::uintmax_t>(file.gcount()) != size) {
    files.problems.push_back(PackProblem("", "cannot read the pack"));
    return files;
  }
  return ReadPackZip(bytes);
}

}  // namespace resources

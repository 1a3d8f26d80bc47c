/*
 * Turns problems and item origins into newline-ended text, with Path naming the file in both.
 * ProblemLines counts and prints in one pass, then reports in a second how many it held back.
 * OriginLines measures its first column before it prints anything.
 */
#include "resources/pack/pack_report.h"

#include <algorithm>
#include <map>

namespace resources {
namespace {

constexpr std::size_t kProblemsShownPerFile = 10;

// Our own items' problems name our file, not one in the pack; a problem of
// the pack as a whole names the pack.
std::string Path(const std::string& where, const std::string& file) {
  if (file.empty()) return where;
  if (where.empty() || file.starts_with("(")) return file;
  return where + "/" + file;
}

}  // namespace

std::string ProblemLines(const std::string& where, const std::vector<Problem>& problems) {
  std::string lines;
  std::map<std::string, std::size_t> shown;
  for (const Problem& problem : problems) {
    // Counting goes on past the limit, because the closing lines need each file's full count.
    const std::size_t count = ++shown[problem.file];
    if (count <= kProblemsShownPerFile) {
      lines += Path(where, problem.file) + ": " + Describe(problem) + "\n";
    }
  }
  // Follows all the printed problems, in order of file name because the map is sorted. A file with
  // 13 problems has ten lines above and "... and 3 more problems" here.
  for (const auto& [file, count] : shown) {
    if (count > kProblemsShownPerFile) {
      lines += Path(where, file) + ": ... and " + std::to_string(count - kProblemsShownPerFile) +
               " more problems\n";
    }
  }
  return lines;
}

std::string OriginLines(const std::string& where, const std::vector<ItemOrigin>& origins) {
  std::size_t width = 0;
  for (const ItemOrigin& origin : origins) width = std::max(width, origin.item.size());
  std::string lines;
  for (const ItemOrigin& origin : origins) {
    // The width is the longest name's, so the subtraction cannot wrap; if that is 12, a name of 9
    // gets 5 spaces.
    lines += origin.item + std::string(width + 2 - origin.item.size(), ' ');
    if (origin.file.empty()) {
      lines += "ours\n";
      continue;
    }
    lines += Path(where, origin.file);
    if (!origin.converted.empty()) lines += ", from " + origin.converted;
    lines += "\n";
  }
  return lines;
}

}  // namespace resources

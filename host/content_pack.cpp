/*
 * Reads a content pack against the show's current items, then either reports on it or installs it;
 * both ways share one reading step, so they judge a pack by the same problem list.
 */
#include "host/content_pack.h"

#include <cstdio>

#include "resources/pack/pack.h"
#include "resources/pack/pack_report.h"
#include "resources/resources.h"

namespace host {
namespace {

resources::PackItems Read(const std::string& pack) {
  const resources::ShowItems ours = resources::CurrentItems();
  return resources::ReadPackItems(resources::ReadPack(pack), &ours);
}

}  // namespace

int CheckContent(const std::string& pack) {
  const resources::PackItems read = Read(pack);
  std::fputs(resources::OriginLines(pack, read.origins).c_str(), stdout);
  if (read.problems.empty()) {
    std::puts("No problems: the show can play this pack.");
    return 0;
  }
  std::printf("\n%zu problem%s:\n", read.problems.size(), read.problems.size() == 1 ? "" : "s");
  std::fputs(resources::ProblemLines(pack, read.problems).c_str(), stdout);
  return 2;
}

int UseContent(const std::string& pack) {
  resources::PackItems read = Read(pack);
  // A single problem is enough to return before UseItems, so a faulty pack replaces nothing.
  if (!read.problems.empty()) {
    std::fputs(resources::ProblemLines(pack, read.problems).c_str(), stderr);
    std::fprintf(stderr, "bbsintro: %s: the pack has problems; --check-content %s lists them all\n",
                 pack.c_str(), pack.c_str());
    return 2;
  }
  // Moving the items out is why read isn't const here, unlike in CheckContent.
  resources::UseItems(std::move(read.items));
  return 0;
}

}  // namespace host

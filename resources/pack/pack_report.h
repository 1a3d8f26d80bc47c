#pragma once

#include <string>
#include <vector>

#include "resources/pack/pack.h"

// What --check-content and the build print about a pack: a line for each
// problem, "FILE: item: position: rule", a handful for each file; and a line
// for each item telling where it comes from.
namespace resources {

// `where` is put before the file names: the pack's path.
std::string ProblemLines(const std::string& where, const std::vector<Problem>& problems);

std::string OriginLines(const std::string& where, const std::vector<ItemOrigin>& origins);

}  // namespace resources

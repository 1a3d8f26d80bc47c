#pragma once

#include <string>

#include "host/options.h"

namespace host {

// Outputs that would write over one another, by the same name or by two
// names of one file, or over the frames of an earlier run: one line naming
// them, empty if there are none. Checked before anything runs.
std::string ClashingOutputs(const Options& options);

}  // namespace host

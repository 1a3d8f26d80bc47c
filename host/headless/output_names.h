#pragma once

#include <string>

#include "host/options.h"
#include "host/shared/result.h"

namespace host {

// Outputs that would write over one another, by the same name or by two
// names of one file, or over the frames of an earlier run, fail with one
// line naming them. Checked before anything runs.
Result<> CheckOutputsApart(const Options& options);

}  // namespace host

#pragma once

#include "host/options.h"

namespace host {

// The show in a window on the real-time clock; returns the exit code.
int RunWindow(const Options& options);

}  // namespace host

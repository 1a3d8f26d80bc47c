#pragma once

#include "host/options.h"

namespace host {

// The show on the virtual clock, without window or audio device; returns the
// exit code.
int RunHeadless(const Options& options);

}  // namespace host

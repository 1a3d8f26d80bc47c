#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/shared/frame_clock.h"
#include "host/shared/result.h"
#include "machine/hardware/pc.h"

namespace host {

// Parses a headless key script: TIME:KEY items separated by commas or line
// ends, TIME in seconds ("12.5s") or as a display frame of `frames` ("f900")
// counted from program start, KEY a key name or "ctrl-break", in any case.
// Blanks around items and empty items are skipped, and "#" starts a comment
// that runs to the line's end, so a script can be laid out in a file. Returns
// the keys, or fails with one line naming what is wrong.
Result<std::vector<machine::ScheduledKey>> ParseKeyScript(std::string_view script,
                                                          const FrameClock& frames = {});

}  // namespace host

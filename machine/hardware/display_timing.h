#pragma once

#include "machine/hardware/clock.h"

namespace machine {

// VGA timing of both modes the show uses: a 25.175 MHz dot clock, 800 dots a
// line, 449 lines a frame, so 70.086 frames a second. The vertical retrace
// (bit 3 of 0x3DA) is the two-line sync pulse at the end of each frame.
inline constexpr Nanos kDotsPerFrame = 800 * 449;
inline constexpr Nanos kRetraceDots = 800 * 2;
inline constexpr double kFramesPerSecond = 25'175'000.0 / kDotsPerFrame;

// Retrace n (n >= 1) ends at n frame periods after program start; 1e9 / 25.175e6
// is exactly 40000 / 1007 ns per dot.
constexpr Nanos RetraceEnd(std::int64_t n) {
  return n * kDotsPerFrame * 40'000 / 1007;
}
constexpr Nanos RetraceStart(std::int64_t n) {
  return RetraceEnd(n) - kRetraceDots * 40'000 / 1007;
}

// The number of the first retrace that ends after t.
constexpr std::int64_t NextRetraceAfter(Nanos t) {
  std::int64_t n = t * 1007 / (kDotsPerFrame * 40'000);
  while (RetraceEnd(n) <= t) ++n;
  return n;
}

constexpr bool InRetrace(Nanos t) {
  return t >= RetraceStart(NextRetraceAfter(t));
}

}  // namespace machine

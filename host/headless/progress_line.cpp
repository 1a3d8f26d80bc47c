/*
 * Rewrites one terminal line as frames arrive, throttled by a wall clock that is separate from the
 * emulated time the frames carry.
 */
#include "host/headless/progress_line.h"

#include <chrono>

namespace host {
namespace {
constexpr double kFirstAfter = 1.0, kEvery = 0.25;
}

double ProgressLine::SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

ProgressLine::ProgressLine(std::FILE* out, WallSeconds wall)
    : out_(out), wall_(std::move(wall)), start_(wall_()), next_(start_ + kFirstAfter) {}

void ProgressLine::OnFrame(const machine::Frame& frame) {
  const double now = wall_();
  if (now < next_) return;
  // Counted from now, not from the missed due time, so a slow stretch causes no burst of redraws.
  next_ = now + kEvery;
  const double emulated = static_cast<double>(frame.time) / machine::kNanosPerSecond;
  // 30 emulated seconds after 2 real ones show as 15.0x.
  std::fprintf(out_, "\rbbsintro: %.1f s of the show done, %.1fx real time\x1b[K", emulated,
               emulated / (now - start_));
  std::fflush(out_);
  shown_ = true;
}

void ProgressLine::Clear() {
  if (!shown_) return;
  std::fputs("\r\x1b[K", out_);
  std::fflush(out_);
  shown_ = false;
}

}  // namespace host

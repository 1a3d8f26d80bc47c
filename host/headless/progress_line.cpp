/*
 * Rewrites one terminal line in place as frames arrive: a carriage return goes back to its start
 * and an escape code erases what a longer text left behind. Frames that come before the next due
 * time return at once. A flag remembers whether anything is showing, so that clearing an unused
 * line writes nothing.
 */
#include "host/headless/progress_line.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <vector>

namespace host {
namespace {

constexpr double kFirstAfter = 1.0, kEvery = 0.25;

std::string Format(const char* format, double a, double b = 0) {
  char text[64];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

int TerminalColumns(std::FILE* out) {
  winsize size{};
  if (ioctl(fileno(out), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

}  // namespace

double ProgressLine::SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Members are initialised in the order of their declaration: wall_ must come before start_, which
// calls it, and start_ before next_.
ProgressLine::ProgressLine(std::FILE* out, double scripted_seconds, WallSeconds wall,
                           Columns columns)
    : out_(out),
      scripted_(scripted_seconds),
      wall_(std::move(wall)),
      columns_(columns ? std::move(columns) : [out] { return TerminalColumns(out); }),
      start_(wall_()),
      next_(start_ + kFirstAfter) {}

// With 30 s of 90 s done at speed 20, the time left is (90 - 30) / 20, shown as "3 s left".
std::string ProgressLine::Line(double emulated, double speed) const {
  std::vector<std::string> parts;
  if (emulated < scripted_) {
    parts = {Format("bbsintro: %.1f s of %.1f s", emulated, scripted_),
             Format("%.1fx real time", speed),
             Format("%.0f s left", (scripted_ - emulated) / speed)};
  } else {
    parts = {Format("bbsintro: %.1f s of the show done", emulated),
             Format("%.1fx real time", speed)};
  }
  // The parts that fit before the last column, which would wrap the line on
  // some terminals; the first one cut if need be.
  const std::size_t room = static_cast<std::size_t>(std::max(columns_(), 2) - 1);
  // The lower bound of 2 columns keeps room at 1 or more.
  std::string line = parts[0].substr(0, room);
  // The 2 counts the comma and space; the first part that does not fit ends the line.
  for (std::size_t i = 1; i < parts.size() && line.size() + 2 + parts[i].size() <= room; ++i) {
    line += ", " + parts[i];
  }
  return line;
}

void ProgressLine::OnFrame(const machine::Frame& frame) {
  const double now = wall_();
  if (now < next_) return;
  next_ = now + kEvery;
  const double emulated = static_cast<double>(frame.time) / machine::kNanosPerSecond;
  // The first line waits for kFirstAfter, so the divisor is at least about a second.
  std::fprintf(out_, "\r%s\x1b[K", Line(emulated, emulated / (now - start_)).c_str());
  std::fflush(out_);
  shown_ = true;
}

// Leaves next_ alone, so a later frame may replace the text.
void ProgressLine::Say(const std::string& text) {
  const std::size_t room = static_cast<std::size_t>(std::max(columns_(), 2) - 1);
  std::fprintf(out_, "\r%s\x1b[K", text.substr(0, room).c_str());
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

#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "machine/hardware/pc.h"

namespace host {

// A line on the terminal that tells how far a long headless run has come:
// emulated time done, the speed as a multiple of real time, and while the
// run's keys last, their end and the time left to it. It shows once the run
// has taken a second, is rewritten four times a second, and always fits the
// terminal's width, so that it never wraps into lines it cannot take back.
class ProgressLine final : public machine::FrameSink {
 public:
  using WallSeconds = std::function<double()>;  // real time, from any start
  using Columns = std::function<int()>;         // the terminal's width
  // `scripted_seconds`: when the run's last key comes, 0 if it has none.
  ProgressLine(std::FILE* out, double scripted_seconds, WallSeconds wall = SteadySeconds,
               Columns columns = {});

  void OnFrame(const machine::Frame& frame) override;
  // Puts `text` on the line instead, as far as it fits.
  void Say(const std::string& text);
  // Takes the line off the terminal again, if it showed.
  void Clear();

  static double SteadySeconds();

 private:
  std::string Line(double emulated, double speed) const;

  std::FILE* out_;
  double scripted_;
  WallSeconds wall_;
  Columns columns_;
  double start_, next_;
  bool shown_ = false;
};

}  // namespace host

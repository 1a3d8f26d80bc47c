#pragma once

#include <cstdio>
#include <functional>

#include "machine/pc.h"

namespace host {

// A line on the terminal that tells how far a long headless run has come:
// emulated time done, and the speed as a multiple of real time. It shows
// once the run has taken a second, and is rewritten four times a second.
class ProgressLine final : public machine::FrameSink {
 public:
  using WallSeconds = std::function<double()>;  // real time, from any start
  explicit ProgressLine(std::FILE* out, WallSeconds wall = SteadySeconds);

  void OnFrame(const machine::Frame& frame) override;
  // Takes the line off the terminal again, if it showed.
  void Clear();

  static double SteadySeconds();

 private:
  std::FILE* out_;
  WallSeconds wall_;
  double start_, next_;
  bool shown_ = false;
};

}  // namespace host

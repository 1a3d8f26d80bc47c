#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "machine/hardware/pc.h"

namespace testing_support {

// A fresh machine on the virtual clock for each test, installed as the
// machine the program runs on.
class VirtualPcTest : public ::testing::Test {
 protected:
  machine::Pc pc{machine::Pc::TimeBase::kVirtual};
  machine::PcScope scope{pc};

  machine::Nanos Now() { return pc.clock().Now(); }
};

// Keeps every frame the display shows (64 KiB each: keep runs short).
class FrameRecorder final : public machine::FrameSink {
 public:
  void OnFrame(const machine::Frame& frame) override { frames.push_back(frame); }
  std::vector<machine::Frame> frames;
};

// Runs the callable until it ends the program and returns the exit code;
// fails the test if it returns normally.
template <typename F>
int ExitCodeOf(F&& run) {
  try {
    run();
  } catch (const machine::ProgramEnd& end) {
    return end.code;
  }
  ADD_FAILURE() << "the program did not end";
  return -1;
}

}  // namespace testing_support

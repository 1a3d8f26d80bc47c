#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/display/shot_picture.h"
#include "host/shared/result.h"
#include "machine/hardware/pc.h"

namespace host {

// Writes every frame the display shows as DIR/000001.png, ... at the size
// asked for. Frames are encoded on worker threads and written in order; the
// show never waits for the disk unless the workers fall far behind.
class PngSequence final : public machine::FrameSink {
 public:
  // Creates the directory if needed and checks that it can be written; with
  // `overwrite`, removes the frames of an earlier run from it first.
  static Result<std::unique_ptr<PngSequence>> Open(const std::string& dir, bool overwrite,
                                                   ShotSize size);
  // Whether a file name is one this writes: digits, at least six, and ".png".
  static bool IsFrameName(const std::string& name);
  // The first frame in `dir`, empty if none (or no such directory).
  static std::string FirstFrameIn(const std::string& dir);
  ~PngSequence() override;

  void OnFrame(const machine::Frame& frame) override;
  // Waits for the queue to drain; fails with the first frame's failure.
  Result<> Finish();

 private:
  PngSequence(std::string dir, ShotSize size);
  void Work();

  std::string dir_;
  const ShotSize size_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::unique_ptr<machine::Frame>> queue_;
  std::vector<std::unique_ptr<machine::Frame>> spare_;
  std::vector<std::thread> workers_;
  int busy_ = 0;
  std::int64_t taken_ = 0, written_ = 0;  // frames taken to encode, written or given up
  bool stopping_ = false;
  std::string error_;
};

}  // namespace host

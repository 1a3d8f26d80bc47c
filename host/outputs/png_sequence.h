#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "machine/pc.h"

namespace host {

// Writes every frame the display shows as DIR/000001.png, ... at native
// resolution. Frames are encoded on worker threads; the show never waits for
// the disk unless the workers fall far behind.
class PngSequence final : public machine::FrameSink {
 public:
  // Creates the directory if needed and checks that it can be written.
  static std::unique_ptr<PngSequence> Open(const std::string& dir, std::string& error);
  ~PngSequence() override;

  void OnFrame(const machine::Frame& frame) override;
  // Waits for the queue to drain; the first frame's failure, empty if every
  // frame was written.
  std::string Finish();

 private:
  explicit PngSequence(std::string dir);
  void Work();

  std::string dir_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::unique_ptr<machine::Frame>> queue_;
  std::vector<std::unique_ptr<machine::Frame>> spare_;
  std::vector<std::thread> workers_;
  int busy_ = 0;
  bool stopping_ = false;
  std::string error_;
};

}  // namespace host

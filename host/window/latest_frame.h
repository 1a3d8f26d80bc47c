#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "machine/clock.h"
#include "machine/pc.h"

namespace host {

// Hands the newest frame from the show's thread to the window's, waking the
// window, and counts how the show's frames fare on the way.
class LatestFrame final : public machine::FrameSink {
 public:
  // A frame taken later than this after its retrace ended came late.
  static constexpr machine::Nanos kLate = machine::kNanosPerMs;

  LatestFrame(const machine::Clock& clock, std::function<void()> wake)
      : clock_(clock), wake_(std::move(wake)) {}

  void OnFrame(const machine::Frame& frame) override;
  // The window's thread: the newest frame, if one came since the last call,
  // else null. It stays as it is until the next call.
  const machine::Frame* Take();

  struct Counts {
    std::int64_t frames = 0;    // given by the show
    std::int64_t skipped = 0;   // retraces between the first and the last with no frame
    std::int64_t late = 0;      // of the frames, taken from the adapter late
    std::int64_t replaced = 0;  // of them, replaced by a newer one before the window took it
    machine::Nanos latest = 0;  // the latest any was taken, after its retrace ended
  };
  Counts counts();

 private:
  const machine::Clock& clock_;
  std::function<void()> wake_;
  // Three frames that change hands, so that each is copied once: the show
  // fills one, one waits, the window reads one.
  std::unique_ptr<machine::Frame> filling_ = std::make_unique<machine::Frame>();
  std::mutex mutex_;
  std::unique_ptr<machine::Frame> waiting_ = std::make_unique<machine::Frame>();
  std::unique_ptr<machine::Frame> taken_ = std::make_unique<machine::Frame>();
  bool fresh_ = false;
  Counts counts_;
  std::int64_t last_number_ = -1;
  std::atomic<bool> wake_pending_{false};
};

}  // namespace host

#pragma once

#include <memory>
#include <mutex>

#include "machine/hardware/clock.h"
#include "machine/hardware/pc.h"

namespace host {

// Hands the newest frame from the show's thread to the window's, which waits
// for it here, and counts how the show's frames fare on the way.
class LatestFrame final : public machine::FrameSink {
 public:
  // A frame taken later than this after its retrace ended came late.
  static constexpr machine::Nanos kLate = machine::kNanosPerMs;

  explicit LatestFrame(const machine::Clock& clock);
  ~LatestFrame();
  LatestFrame(const LatestFrame&) = delete;
  LatestFrame& operator=(const LatestFrame&) = delete;

  void OnFrame(const machine::Frame& frame) override;
  // The show's thread: the machine captures straight into the frame that
  // will wait for the window, never into one the window may be reading.
  machine::Frame* NextFrame() override { return filling_.get(); }
  // Ends the window's wait without a frame.
  void Wake();
  // The window's thread: waits until a frame has come since the last Take,
  // or Wake was called, or `timeout` has passed, or, given one, the file
  // `events` can be read (the window system's connection); says whether it
  // can.
  bool Wait(machine::Nanos timeout, int events = -1);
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
  // Three frames that change hands: the show fills one, one waits, the
  // window reads one.
  std::unique_ptr<machine::Frame> filling_ = std::make_unique<machine::Frame>();
  std::mutex mutex_;
  // Readable while a frame or a wake waits for the window's thread, which can
  // then wait on the window system's events at the same time.
  int arrived_ = -1;
  std::unique_ptr<machine::Frame> waiting_ = std::make_unique<machine::Frame>();
  std::unique_ptr<machine::Frame> taken_ = std::make_unique<machine::Frame>();
  bool fresh_ = false, woken_ = false;
  Counts counts_;
  std::int64_t last_number_ = -1;
};

}  // namespace host

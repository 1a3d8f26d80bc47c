/*
 * Passes frames between two threads by swapping pointers under a mutex: OnFrame swaps the filled
 * frame with the waiting one, and Take swaps the waiting one with the window's. The flags hold the
 * state, while the eventfd only ends the poll in Wait.
 */
#include "host/window/latest_frame.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace host {

namespace {

void Signal(int fd) {
  const std::uint64_t one = 1;
  (void)!write(fd, &one, sizeof one);
}

}  // namespace

LatestFrame::LatestFrame(const machine::Clock& clock)
    : clock_(clock), arrived_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

LatestFrame::~LatestFrame() {
  if (arrived_ >= 0) close(arrived_);
}

void LatestFrame::OnFrame(const machine::Frame& frame) {
  const machine::Nanos lateness = clock_.Now() - frame.time;
  // Copies only a frame that was not captured into the buffer NextFrame gave out.
  if (&frame != filling_.get()) *filling_ = frame;
  {
    std::lock_guard lock(mutex_);
    std::swap(filling_, waiting_);
    ++counts_.frames;
    // Frame 8 after frame 5 adds 2, for 6 and 7.
    if (last_number_ >= 0) counts_.skipped += frame.number - last_number_ - 1;
    last_number_ = frame.number;
    if (lateness > kLate) ++counts_.late;
    counts_.latest = std::max(counts_.latest, lateness);
    if (fresh_) ++counts_.replaced;
    fresh_ = true;
  }
  Signal(arrived_);
}

void LatestFrame::Wake() {
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  Signal(arrived_);
}

bool LatestFrame::Wait(machine::Nanos timeout, int events) {
  {
    std::lock_guard lock(mutex_);
    // An earlier Wait may have read the signal of a frame not yet taken, so the flags decide too.
    if (fresh_ || woken_) timeout = 0;
  }
  pollfd files[] = {{arrived_, POLLIN, 0}, {events, POLLIN, 0}};
  // Rounded up, as a remainder under 1 ms would otherwise become 0 and make the caller spin.
  const machine::Nanos ms = (timeout + machine::kNanosPerMs - 1) / machine::kNanosPerMs;
  const bool polled = poll(files, events >= 0 ? 2 : 1, static_cast<int>(ms)) > 0;
  if (files[0].revents != 0) {
    std::uint64_t signals;
    (void)!read(arrived_, &signals, sizeof signals);
  }
  std::lock_guard lock(mutex_);
  woken_ = false;
  return polled && files[1].revents != 0;
}

const machine::Frame* LatestFrame::Take() {
  std::lock_guard lock(mutex_);
  if (!fresh_) return nullptr;
  std::swap(waiting_, taken_);
  fresh_ = false;
  return taken_.get();
}

LatestFrame::Counts LatestFrame::counts() {
  std::lock_guard lock(mutex_);
  return counts_;
}

}  // namespace host

/*
 * Saves shown frames as numbered PNG files, using a pool of worker threads fed from one bounded
 * queue. Open prepares the directory and starts the workers, OnFrame copies a frame into the
 * queue, and Work encodes it outside the lock and then waits its turn to write. One mutex guards
 * the queue, the counters, the spare frames and the first error; one condition variable announces
 * changes to them. Call Finish to learn of a failure, since the destructor does not report it.
 */
#include "host/outputs/png_sequence.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "host/display/frame_renderer.h"
#include "host/outputs/png_writer.h"

namespace host {
namespace {
constexpr std::size_t kMaxQueued = 64;
}

bool PngSequence::IsFrameName(const std::string& name) {
  // The min keeps a name shorter than ".png" from wrapping below zero: "000001.png" gives 10 - 4 =
  // 6 digits, "a" gives 0.
  const std::size_t digits = name.size() - std::min<std::size_t>(name.size(), 4);
  return digits >= 6 && name.ends_with(".png") &&
         std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(digits),
                     [](char c) { return c >= '0' && c <= '9'; });
}

std::string PngSequence::FirstFrameIn(const std::string& dir) {
  std::error_code ec;
  std::string first;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (IsFrameName(name) && (first.empty() || name < first)) first = name;
  }
  return first;
}

Result<std::unique_ptr<PngSequence>> PngSequence::Open(const std::string& dir, bool overwrite,
                                                       ShotSize size) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return Failure{dir + ": cannot create the directory: " + ec.message()};
  // The folder never mixes two runs' frames.
  std::vector<std::filesystem::path> earlier;
  // Collected first and removed afterwards, since a directory changed during iteration may or may
  // not show the change.
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (overwrite && IsFrameName(entry.path().filename().string())) earlier.push_back(entry.path());
  }
  for (const std::filesystem::path& frame : earlier) {
    // remove also returns false for a file already gone; only an error code counts as failure.
    if (!std::filesystem::remove(frame, ec) && ec) {
      return Failure{frame.string() + ": cannot remove the earlier frame: " + ec.message()};
    }
  }
  const std::string probe = dir + "/.bbsintro-probe";
  std::FILE* f = std::fopen(probe.c_str(), "wb");
  if (!f) return Failure{dir + ": cannot write into the directory"};
  std::fclose(f);
  std::remove(probe.c_str());
  return std::unique_ptr<PngSequence>(new PngSequence(dir, size));
}

PngSequence::PngSequence(std::string dir, ShotSize size) : dir_(std::move(dir)), size_(size) {
  // hardware_concurrency may return 0, and without a worker the queue would never drain.
  unsigned n = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned i = 0; i < n; ++i) workers_.emplace_back([this] { Work(); });
}

PngSequence::~PngSequence() {
  {
    // Set under the lock, so a worker about to sleep cannot miss the wake-up.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void PngSequence::OnFrame(const machine::Frame& frame) {
  std::unique_lock lock(mutex_);
  if (!error_.empty()) return;
  changed_.wait(lock, [&] { return queue_.size() < kMaxQueued; });
  std::unique_ptr<machine::Frame> copy;
  if (!spare_.empty()) {
    copy = std::move(spare_.back());
    spare_.pop_back();
  } else {
    copy = std::make_unique<machine::Frame>();
  }
  *copy = frame;
  queue_.push_back(std::move(copy));
  changed_.notify_all();
}

Result<> PngSequence::Finish() {
  std::unique_lock lock(mutex_);
  // An empty queue is not enough: a frame already taken may still be unwritten.
  changed_.wait(lock, [&] { return queue_.empty() && busy_ == 0; });
  if (!error_.empty()) return Failure{error_};
  return {};
}

void PngSequence::Work() {
  // Each worker's own, kept from frame to frame.
  ShotRenderer renderer;
  RgbImage image;
  PngEncoder encoder;
  char name[32];
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    // Woken with nothing queued means stopping; frames still queued at that point are handled
    // first.
    if (queue_.empty()) return;
    std::unique_ptr<machine::Frame> frame = std::move(queue_.front());
    queue_.pop_front();
    // Numbered under the same lock as the pop, so turns follow the queue's order.
    const std::int64_t turn = taken_++;
    ++busy_;
    changed_.notify_all();
    lock.unlock();
    // Encoded side by side, written one after another in the order shown: a
    // failure leaves the frames before it, and none after.
    renderer.Render(*frame, size_, image);
    const std::span<const std::uint8_t> png = encoder.Encode(image);
    std::snprintf(name, sizeof name, "/%06lld.png", static_cast<long long>(frame->number));
    lock.lock();
    // Turn 5 waits until written_ is 5, when turns 0 to 4 are done; an error releases all waiters.
    changed_.wait(lock, [&] { return written_ == turn || !error_.empty(); });
    if (error_.empty()) {
      // The lock is free during the disk write, yet no other worker can write, because written_
      // has not moved on.
      lock.unlock();
      const Result<> written = WritePngFile(dir_ + name, png);
      lock.lock();
      if (!written) {
        error_ = written.error();
        queue_.clear();
      }
    }
    ++written_;
    --busy_;
    spare_.push_back(std::move(frame));
    changed_.notify_all();
  }
}

}  // namespace host

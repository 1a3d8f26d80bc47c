#include "host/outputs/png_sequence.h"

#include <cstdio>
#include <filesystem>

#include "host/display/frame_renderer.h"
#include "host/outputs/png_writer.h"

namespace host {
namespace {
constexpr std::size_t kMaxQueued = 64;
}

std::unique_ptr<PngSequence> PngSequence::Open(const std::string& dir, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = dir + ": cannot create the directory: " + ec.message();
    return nullptr;
  }
  const std::string probe = dir + "/.bbsintro-probe";
  std::FILE* f = std::fopen(probe.c_str(), "wb");
  if (!f) {
    error = dir + ": cannot write into the directory";
    return nullptr;
  }
  std::fclose(f);
  std::remove(probe.c_str());
  return std::unique_ptr<PngSequence>(new PngSequence(dir));
}

PngSequence::PngSequence(std::string dir) : dir_(std::move(dir)) {
  unsigned n = std::max(1u, std::thread::hardware_concurrency());
  for (unsigned i = 0; i < n; ++i) workers_.emplace_back([this] { Work(); });
}

PngSequence::~PngSequence() {
  {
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

std::string PngSequence::Finish() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return queue_.empty() && busy_ == 0; });
  return error_;
}

void PngSequence::Work() {
  RgbImage image;
  char name[32];
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;
    std::unique_ptr<machine::Frame> frame = std::move(queue_.front());
    queue_.pop_front();
    ++busy_;
    changed_.notify_all();
    lock.unlock();
    RenderFrame(*frame, image);
    std::snprintf(name, sizeof name, "/%06lld.png", static_cast<long long>(frame->number));
    std::string error = WritePng(dir_ + name, image);
    lock.lock();
    --busy_;
    if (!error.empty() && error_.empty()) {
      error_ = error;
      queue_.clear();
    }
    spare_.push_back(std::move(frame));
    changed_.notify_all();
  }
}

}  // namespace host

/*
 * Runs the show ahead of what is heard and keeps its output until the page asks for it. Frames go
 * into a ring of kFramesKept slots, from which FrameAt picks by time; samples from the moment on
 * queue in sound_ until TakeSound drops them.
 */
#include "web/driver/moment_show.h"

#include <algorithm>
#include <memory>

#include "host/shared/show_runner.h"

namespace web {
namespace {

std::unique_ptr<machine::Clock> NewClock(std::function<void()> suspend, machine::Nanos moment,
                                         PageClock*& clock) {
  auto owned = std::make_unique<PageClock>(std::move(suspend), moment);
  clock = owned.get();
  return owned;
}

}  // namespace

MomentShow::MomentShow(std::vector<machine::ScheduledKey> keys, machine::Nanos moment,
                       std::function<void()> suspend)
    : pc_(machine::Pc::TimeBase::kVirtual, NewClock(std::move(suspend), moment, clock_)),
      card_(pc_.clock(), *this),
      kept_(kFramesKept),
      first_sample_(machine::OplSoundCard::SampleAt(moment)) {
  pc_.ScheduleKeys(std::move(keys));
  pc_.SetSoundCard(&card_);
  pc_.AddFrameSink(this);
}

machine::ProgramEnd MomentShow::Run() {
  const machine::ProgramEnd end = host::RunShow(pc_);
  // The show can end between two batches of sound; this makes the samples up to its last moment.
  card_.RenderUntil(pc_.clock().Now());
  return end;
}

machine::Frame* MomentShow::NextFrame() {
  // The slot is chosen before OnFrame counts the frame, so with 32 slots the frame after the first
  // 32 goes into slot 0, over the oldest.
  return &kept_[static_cast<std::size_t>(frames_seen_) % kFramesKept];
}

void MomentShow::OnFrame(const machine::Frame&) {
  ++frames_seen_;
}

const FramePicture* MomentShow::FrameAt(machine::Nanos heard, bool pixels) {
  const std::int64_t oldest = std::max<std::int64_t>(0, frames_seen_ - kFramesKept);
  for (std::int64_t i = frames_seen_ - 1; i >= oldest; --i) {
    const machine::Frame& frame = kept_[static_cast<std::size_t>(i) % kFramesKept];
    // The search runs from the newest frame back, so the first one not later than `heard` is the
    // one to show.
    if (frame.time > heard) continue;
    if (frame.number == given_) return nullptr;
    given_ = frame.number;
    frames_.OnFrame(frame);
    const FramePicture* picture = frames_.TakeNew();
    return pixels ? &frames_.Picture() : picture;
  }
  return nullptr;
}

void MomentShow::OnSamples(std::span<const std::int16_t> samples) {
  // With first_sample_ 1000 and 900 samples made, a batch of 256 loses its first 100; later
  // batches give a negative difference, clamped to 0.
  const std::int64_t skip = std::clamp<std::int64_t>(first_sample_ - samples_made_, 0,
                                                     static_cast<std::int64_t>(samples.size()));
  samples_made_ += static_cast<std::int64_t>(samples.size());
  sound_.insert(sound_.end(), samples.begin() + skip, samples.end());
}

std::span<const std::int16_t> MomentShow::Sound() const {
  return std::span(sound_).subspan(sound_taken_);
}

void MomentShow::TakeSound(std::size_t count) {
  sound_taken_ = std::min(sound_.size(), sound_taken_ + count);
  // Drop what was taken once it is most of what is kept.
  if (sound_taken_ > sound_.size() / 2) {
    // This moves the samples left, so a span from Sound() must not be used after TakeSound.
    sound_.erase(sound_.begin(), sound_.begin() + static_cast<std::ptrdiff_t>(sound_taken_));
    sound_taken_ = 0;
  }
}

}  // namespace web

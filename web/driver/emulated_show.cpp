/*
 * Runs the show on a virtual clock with scripted keys, passing each frame's picture to a callback
 * and gathering the card's samples.
 */
#include "web/driver/emulated_show.h"

#include "host/shared/show_runner.h"

namespace web {

// pc_ is declared before card_, so its clock exists when card_ is built.
EmulatedShow::EmulatedShow(std::vector<machine::ScheduledKey> keys, machine::Nanos time_limit,
                           FrameTaker take_frame)
    : card_(pc_.clock(), *this), take_frame_(std::move(take_frame)) {
  pc_.ScheduleKeys(std::move(keys));
  pc_.SetTimeLimit(time_limit);
  pc_.SetSoundCard(&card_);
  pc_.AddFrameSink(this);
}

machine::ProgramEnd EmulatedShow::Run() {
  const machine::ProgramEnd end = host::RunShow(pc_);
  // Renders the sound up to the end of the run; otherwise samples() could lack its tail.
  card_.RenderUntil(pc_.clock().Now());
  return end;
}

void EmulatedShow::OnFrame(const machine::Frame& frame) {
  frames_.OnFrame(frame);
  take_frame_(frames_.Picture());
}

void EmulatedShow::OnSamples(std::span<const std::int16_t> samples) {
  samples_.insert(samples_.end(), samples.begin(), samples.end());
}

}  // namespace web

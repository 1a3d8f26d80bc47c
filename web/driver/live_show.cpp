/*
 * Joins the machine, its sound card and the page's clock, then runs the show on them.
 */
#include "web/driver/live_show.h"

#include <memory>

#include "host/shared/show_runner.h"

namespace web {
namespace {

// `clock` is set while pc_ is being built, so clock_ must stay declared before pc_, which takes
// the ownership.
std::unique_ptr<machine::Clock> NewClock(std::function<void()> suspend, PageClock*& clock) {
  auto owned = std::make_unique<PageClock>(std::move(suspend));
  clock = owned.get();
  return owned;
}

}  // namespace

LiveShow::LiveShow(std::function<void()> suspend)
    : pc_(machine::Pc::TimeBase::kReal, NewClock(std::move(suspend), clock_)),
      sound_(card_, pc_.timer()) {
  pc_.SetSoundCard(&card_);
  pc_.AddFrameSink(&frames_);
}

machine::ProgramEnd LiveShow::Run() {
  return host::RunShow(pc_);
}

std::span<const std::int16_t> LiveShow::Sound(std::size_t count) {
  samples_.resize(count);
  sound_.Fill(samples_);
  return samples_;
}

}  // namespace web

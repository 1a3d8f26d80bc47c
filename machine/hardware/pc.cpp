/*
 * Drives the emulated machine from one loop: SleepUntil moves now_ to the next thing due, presses
 * the keys and, in virtual time, runs the ticks up to it, then hands out a frame if a retrace has
 * ended. Port calls go to the sound card or the display adapter and let no time pass. Other
 * threads reach in through the locked keyboard, the break handler's mutex and the power-off flag.
 */
#include "machine/hardware/pc.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace machine {
namespace {
Pc* the_pc = nullptr;
}  // namespace

Pc& ThePc() {
  // A program step outside a run would act on no machine at all; that is a
  // fault in the caller, in release builds too.
  if (the_pc == nullptr) {
    std::fputs("no machine to run on: the program was called outside a PcScope\n", stderr);
    std::abort();
  }
  return *the_pc;
}

PcScope::PcScope(Pc& pc) {
  the_pc = &pc;
}
PcScope::~PcScope() {
  the_pc = nullptr;
}

Pc::Pc(TimeBase time_base)
    : Pc(time_base, time_base == TimeBase::kReal
                        ? std::unique_ptr<Clock>(std::make_unique<RealClock>())
                        : std::make_unique<VirtualClock>()) {}

Pc::Pc(TimeBase time_base, std::unique_ptr<Clock> clock)
    : time_base_(time_base), clock_(std::move(clock)) {}

Pc::~Pc() = default;

void Pc::ScheduleKeys(std::vector<ScheduledKey> keys) {
  // PressDueKeys walks the list from the front and relies on this order; keys with equal times
  // stay as given.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const ScheduledKey& a, const ScheduledKey& b) { return a.time < b.time; });
  keys_ = std::move(keys);
  next_key_ = 0;
}

void Pc::PressKey(std::uint16_t word) {
  keyboard_.Push(word);
}

void Pc::PressCtrlBreak() {
  keyboard_.Clear();
  keyboard_.Push(0);
  // The handler runs under this lock, so ExchangeBreakHandler returns only after a running handler
  // has finished. A handler must not call it itself.
  std::lock_guard lock(break_mutex_);
  if (break_handler_) break_handler_();
}

Pc::BreakHandler Pc::ExchangeBreakHandler(BreakHandler handler) {
  std::lock_guard lock(break_mutex_);
  return std::exchange(break_handler_, std::move(handler));
}

void Pc::PowerOff() {
  powered_off_ = true;
  clock_->Interrupt();
}

Nanos Pc::NextVirtualEvent() const {
  Nanos next = Timer::TickTime(next_tick_);
  if (next_key_ < keys_.size()) next = std::min(next, keys_[next_key_].time);
  return next;
}

void Pc::PressDueKeys(Nanos now) {
  while (next_key_ < keys_.size() && keys_[next_key_].time <= now) {
    const ScheduledKey& key = keys_[next_key_++];
    if (key.ctrl_break) {
      PressCtrlBreak();
    } else {
      PressKey(key.word);
    }
  }
}

void Pc::RunVirtualEvents(Nanos now) {
  PressDueKeys(now);
  while (Timer::TickTime(next_tick_) <= now) {
    Nanos tick = Timer::TickTime(next_tick_++);
    // The card renders up to the tick before the handler runs, so what the handler writes cannot
    // change earlier samples.
    if (sound_card_) sound_card_->RenderUntil(tick);
    timer_.Tick();
  }
}

void Pc::TakeFrame(Nanos now) {
  std::int64_t last = retraces_.NextAfter(now) - 1;
  if (last < next_frame_) return;
  // If frame 5 is due and retrace 7 was the last to end, 5 and 6 count as skipped, 7 is shown and
  // 8 is due next.
  frames_skipped_ += last - next_frame_;
  Frame* frame = &frame_;
  for (FrameSink* sink : sinks_) {
    if (Frame* given = sink->NextFrame()) {
      frame = given;
      break;
    }
  }
  vga_.Capture(*frame);
  frame->number = last;
  frame->time = retraces_.End(last);
  next_frame_ = last + 1;
  ++frames_shown_;
  for (FrameSink* sink : sinks_) sink->OnFrame(*frame);
}

void Pc::SleepUntil(Nanos t) {
  const bool virtual_time = time_base_ == TimeBase::kVirtual;
  for (;;) {
    if (powered_off_) throw ProgramEnd{255, ProgramEnd::Reason::kPowerOff};
    Nanos next = std::min(t, retraces_.End(next_frame_));
    if (virtual_time) {
      next = std::min(next, NextVirtualEvent());
      if (time_limit_ >= 0 && next > time_limit_) {
        throw ProgramEnd{3, ProgramEnd::Reason::kTimeLimit};
      }
    }
    // A wait shorter than waking up takes (the 64 us of a retrace) passes
    // without one: the program's time moves on to its end all the same.
    if (virtual_time || next - clock_->Now() > kShortestSleep) clock_->SleepUntil(next);
    // The interrupt may have cut the sleep short; going round again throws before next is taken as
    // reached.
    if (powered_off_) continue;
    const Nanos woke = clock_->Now();
    // For a target of 100 ms, waking at 101.5 counts as 100, but waking at 103 counts as 103. The
    // max keeps the program's time from running backwards.
    now_ = std::max(now_, woke - next <= kOnTime ? next : woke);
    if (virtual_time) {
      RunVirtualEvents(now_);
    } else {
      PressDueKeys(now_);
    }
    TakeFrame(now_);
    if (now_ >= t) return;
  }
}

std::uint8_t Pc::In(std::uint16_t port) {
  if (port == kInputStatus) {
    return retraces_.InRetrace(now_) ? (kVerticalRetrace | kDisplayDisabled) : 0;
  }
  if (port == kOplIndex || port == kOplData) return sound_card_ ? sound_card_->In(port) : 0xFF;
  return vga_.In(port);
}

void Pc::Out(std::uint16_t port, std::uint8_t value) {
  if (port == kOplIndex || port == kOplData) {
    if (sound_card_) sound_card_->Out(port, value);
    return;
  }
  vga_.Out(port, value);
}

void Pc::OutWord(std::uint16_t port, std::uint16_t value) {
  // Low byte first: a word sent to an index port selects the register there, then writes its value
  // to the data port above.
  Out(port, value & 0xFF);
  Out(port + 1, value >> 8);
}

}  // namespace machine

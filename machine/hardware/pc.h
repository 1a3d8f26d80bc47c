#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "machine/hardware/clock.h"
#include "machine/hardware/keyboard.h"
#include "machine/hardware/retrace_schedule.h"
#include "machine/hardware/timer.h"
#include "machine/hardware/vga.h"

namespace machine {

// Receives every frame the display shows, on the show's thread.
class FrameSink {
 public:
  virtual ~FrameSink() = default;
  virtual void OnFrame(const Frame& frame) = 0;
  // A sink that keeps frames for another thread, and so would copy each,
  // can say where the next one is to be captured; its OnFrame then gets
  // that frame itself.
  virtual Frame* NextFrame() { return nullptr; }
};

// The AdLib card's I/O ports: a register's number goes to the index port,
// then its value to the data port.
enum OplPort : std::uint16_t {
  kOplIndex = 0x388,
  kOplData = 0x389,
};

// The AdLib card behind the two OPL ports.
class SoundCard {
 public:
  virtual ~SoundCard() = default;
  virtual void Out(std::uint16_t port, std::uint8_t value) = 0;
  virtual std::uint8_t In(std::uint16_t port) = 0;
  // Virtual time: produce the card's output up to machine time t.
  virtual void RenderUntil(Nanos t) = 0;
};

// How a program run ends: thrown by EndProgram and by the machine's waits.
struct ProgramEnd {
  enum class Reason { kExit, kPowerOff, kTimeLimit };
  int code;
  Reason reason = Reason::kExit;
};

// A key the headless machine presses at a given moment.
struct ScheduledKey {
  Nanos time;
  bool ctrl_break;
  std::uint16_t word;  // scan code << 8 | character, unless ctrl_break
};

// What the program keeps for itself in the machine's memory (its console's
// attribute, its music player). The machine only holds it, so a new machine
// starts with none, and frees it before the devices it may still refer to.
class ProgramMemory {
 public:
  virtual ~ProgramMemory() = default;
};

// The emulated PC: display adapter, keyboard, timer, sound card and clock,
// with the one timeline on which frames, ticks and scheduled keys happen.
class Pc {
 public:
  enum class TimeBase { kReal, kVirtual };
  explicit Pc(TimeBase time_base);
  // A machine on a clock of the caller's, for tests of timing.
  Pc(TimeBase time_base, std::unique_ptr<Clock> clock);
  ~Pc();

  TimeBase time_base() const { return time_base_; }
  Clock& clock() { return *clock_; }
  Vga& vga() { return vga_; }
  Keyboard& keyboard() { return keyboard_; }
  Timer& timer() { return timer_; }
  RetraceSchedule& retraces() { return retraces_; }
  std::unique_ptr<ProgramMemory>& program_memory() { return program_memory_; }
  SoundCard* sound_card() { return sound_card_; }
  void SetSoundCard(SoundCard* card) { sound_card_ = card; }

  void AddFrameSink(FrameSink* sink) { sinks_.push_back(sink); }
  // Keys to press, each as the machine's time reaches its own (on the real
  // clock at the first wake after it); virtual time only: the moment after
  // which a run that still waits is ended.
  void ScheduleKeys(std::vector<ScheduledKey> keys);
  void SetTimeLimit(Nanos limit) { time_limit_ = limit; }

  // Host side, any thread.
  void PressKey(std::uint16_t word);
  void PressCtrlBreak();  // what the BIOS does: buffer emptied, word 0, INT 1Bh
  void PowerOff();        // the show's next wait ends the program with code 255

  // The Ctrl-Break interrupt vector (1Bh); returns the handler it replaces.
  using BreakHandler = std::function<void()>;
  BreakHandler ExchangeBreakHandler(BreakHandler handler);

  // The show's only way to let time pass.
  void SleepUntil(Nanos t);
  void SleepFor(Nanos d) { SleepUntil(now_ + d); }
  // The moment the program has reached: where its last wait ended. On the
  // real clock a sleeper wakes a little late; a wake up to kOnTime late still
  // counts as on time, so that the program's next writes come before the
  // retrace it waited for ends, as they would on the PC.
  Nanos Now() const { return now_; }
  static constexpr Nanos kOnTime = 2 * kNanosPerMs;
  static constexpr Nanos kShortestSleep = kNanosPerMs / 4;

  std::uint8_t In(std::uint16_t port);
  void Out(std::uint16_t port, std::uint8_t value);
  void OutWord(std::uint16_t port, std::uint16_t value);

  std::int64_t frames_shown() const { return frames_shown_; }
  std::int64_t frames_skipped() const { return frames_skipped_; }

 private:
  void TakeFrame(Nanos now);
  Nanos NextVirtualEvent() const;
  void RunVirtualEvents(Nanos now);
  void PressDueKeys(Nanos now);

  TimeBase time_base_;
  std::unique_ptr<Clock> clock_;
  Vga vga_;
  Keyboard keyboard_;
  Timer timer_;
  RetraceSchedule retraces_;
  std::unique_ptr<ProgramMemory> program_memory_;
  SoundCard* sound_card_ = nullptr;
  std::vector<FrameSink*> sinks_;
  Frame frame_;
  std::int64_t next_frame_ = 1;
  std::int64_t frames_shown_ = 0, frames_skipped_ = 0;
  Nanos now_ = 0;
  std::int64_t next_tick_ = 1;
  std::vector<ScheduledKey> keys_;
  std::size_t next_key_ = 0;
  Nanos time_limit_ = -1;
  std::atomic<bool> powered_off_{false};
  std::mutex break_mutex_;
  BreakHandler break_handler_;
};

// The machine the program runs on; set for the length of a run. Called
// outside a run it reports that and aborts.
Pc& ThePc();
class PcScope {
 public:
  explicit PcScope(Pc& pc);
  ~PcScope();
  PcScope(const PcScope&) = delete;
  PcScope& operator=(const PcScope&) = delete;
};

}  // namespace machine

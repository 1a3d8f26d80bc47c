/*
 * Writes characters straight into the adapter's text memory, two bytes a cell with the character
 * first and its attribute second, and reads keys from the machine's keyboard. ConsoleStartup has
 * to run first: it settles the attribute that writing uses and installs the break handler. Written
 * characters pass through Teletype, which takes the cursor from the CRTC and puts it back there.
 * The break handler only raises a flag; writes and key reads test it when they are done, and the
 * program then ends by the exception EndProgram throws.
 */
#include "machine/dos/console.h"

#include <cmath>
#include <cstring>

#include "machine/dos/music_player.h"
#include "machine/dos/runtime_state.h"
#include "machine/hardware/display_adapter.h"
#include "machine/hardware/pc.h"

namespace machine {
namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;

ConsoleState& State() {
  return RuntimeOf(ThePc()).console;
}

// The console keeps its cursor where the adapter shows it: in the CRTC
// cursor location, so a mode set puts it back to column 1, row 1.
int CursorCell() {
  const Vga& vga = ThePc().vga();
  return vga.Crtc(kCrtcCursorLocationHigh) << 8 | vga.Crtc(kCrtcCursorLocationLow);
}

// Each word carries the register index in its low byte and the value in its high byte: cell 1999
// (0x7CF) sends 0x07 for the high half and 0xCF for the low.
void SetCursorCell(int cell) {
  Pc& pc = ThePc();
  pc.OutWord(kCrtcIndex, static_cast<std::uint16_t>((cell >> 8) << 8 | kCrtcCursorLocationHigh));
  pc.OutWord(kCrtcIndex, static_cast<std::uint16_t>((cell & 0xFF) << 8 | kCrtcCursorLocationLow));
}

void ScrollUp() {
  const std::uint8_t attribute = State().current_attribute;
  std::uint8_t* text = TextMemory();
  // Source and destination overlap by 23 rows, hence memmove. The attributes move along with their
  // characters.
  std::memmove(text, text + 2 * kColumns, 2 * kColumns * (kRows - 1));
  for (int x = 0; x < kColumns; ++x) {
    text[2 * (kColumns * (kRows - 1) + x)] = 0x20;
    text[2 * (kColumns * (kRows - 1) + x) + 1] = attribute;
  }
}

void Teletype(std::uint8_t c) {
  int cell = CursorCell();
  int x = cell % kColumns, y = cell / kColumns;
  switch (c) {
    case 13:
      x = 0;
      break;
    case 10:
      if (y == kRows - 1) {
        ScrollUp();
      } else {
        ++y;
      }
      break;
    case 8:
      if (x > 0) --x;
      break;
    case 7:
      break;  // the PC speaker's beep; nothing in the show rings it
    default:
      TextMemory()[2 * cell] = c;
      TextMemory()[2 * cell + 1] = State().current_attribute;
      // The wrap comes at once, not with the next character: one written to the last cell, 1999,
      // scrolls the screen and leaves the cursor at cell 1920.
      if (++x == kColumns) {
        x = 0;
        if (y == kRows - 1) {
          ScrollUp();
        } else {
          ++y;
        }
      }
      break;
  }
  SetCursorCell(y * kColumns + x);
}

// Ctrl-Break's effect, tested after every key read and write.
void CheckBreak() {
  // The exchange clears the request as it reads it, so one break is acted on once.
  if (!State().break_requested.exchange(false)) return;
  ThePc().keyboard().Clear();
  Teletype('^');
  Teletype('C');
  Teletype(13);
  Teletype(10);
  StopSong();
  EndProgram(255);
}

}  // namespace

void ConsoleStartup() {
  Pc& pc = ThePc();
  ConsoleState& state = RuntimeOf(pc).console;
  std::uint8_t mode = pc.vga().Mode();
  if (mode != 7 && mode > 3) SetVideoMode(3);
  std::uint8_t under_cursor = TextMemory()[2 * CursorCell() + 1];
  // The mask drops the blink bit: 0x87 under the cursor gives 0x07.
  state.current_attribute = state.startup_attribute = under_cursor & 0x7F;
  state.pending_scan_code = 0;
  state.break_requested = false;
  // The busy-wait calibration has no counterpart: pauses sleep on the
  // machine clock, which keeps milliseconds by itself.
  state.previous_break_handler =
      pc.ExchangeBreakHandler([&state] { state.break_requested = true; });
}

void ClearTextScreen() {
  const std::uint8_t attribute = State().current_attribute;
  std::uint8_t* text = TextMemory();
  for (int i = 0; i < kColumns * kRows; ++i) {
    text[2 * i] = 0x20;
    text[2 * i + 1] = attribute;
  }
  SetCursorCell(0);
}

void PlaceCursor(std::uint8_t column, std::uint8_t row) {
  // A position off the screen is ignored and the cursor stays where it was, as when a caller's
  // line count runs past 25.
  if (column < 1 || column > kColumns || row < 1 || row > kRows) return;
  SetCursorCell((row - 1) * kColumns + (column - 1));
}

void SetForeground(std::uint8_t v) {
  // Values above 15 ask for blinking: 20 becomes 4 + 128, which turns attribute 0x1E into 0x94. A
  // value up to 15 clears the blink bit.
  if (v > 15) v = static_cast<std::uint8_t>((v & 15) + 128);
  std::uint8_t& attribute = State().current_attribute;
  attribute = static_cast<std::uint8_t>((attribute & 0x70) | v);
}

void SetBackground(std::uint8_t v) {
  std::uint8_t& attribute = State().current_attribute;
  // Blink and foreground stay. Only three bits of the background fit, so 12 gives 4.
  attribute = static_cast<std::uint8_t>((attribute & 0x8F) | ((v & 7) << 4));
}

void PutChar(std::uint8_t c) {
  Teletype(c);
  CheckBreak();
}

void PutBytes(std::span<const std::uint8_t> text) {
  // A break that arrives meanwhile waits until the whole text is out.
  for (std::uint8_t c : text) Teletype(c);
  CheckBreak();
}

void PutLineEnd() {
  Teletype(13);
  Teletype(10);
  CheckBreak();
}

void PauseMs(std::uint16_t ms) {
  ThePc().SleepFor(ms * kNanosPerMs);
}

bool KeyWaiting() {
  // The second half of an extended key counts as waiting too.
  return State().pending_scan_code != 0 || ThePc().keyboard().HasKey();
}

std::uint8_t TakeKey() {
  Pc& pc = ThePc();
  std::uint8_t& pending = RuntimeOf(pc).console.pending_scan_code;
  std::uint8_t result;
  if (pending != 0) {
    result = pending;
    pending = 0;
  } else {
    auto key = pc.keyboard().Pop();
    while (!key) {
      pc.SleepFor(kNanosPerMs);
      key = pc.keyboard().Pop();
    }
    result = static_cast<std::uint8_t>(*key & 0xFF);
    std::uint8_t scan = static_cast<std::uint8_t>(*key >> 8);
    if (result == 0) {
      if (scan == 0) {
        result = 3;  // Ctrl-Break's empty word reads as ^C
      } else {
        // An extended key takes two calls: F1 (0x3B00) returns 0 now and 0x3B next time.
        pending = scan;
      }
    }
  }
  CheckBreak();
  return result;
}

void EnterColourText() {
  SetVideoMode(3);
  ConsoleState& state = State();
  state.current_attribute = state.startup_attribute;
}

void EndProgram(std::uint8_t code) {
  Pc& pc = ThePc();
  // The old handler goes back before the throw, as nothing after it runs.
  pc.ExchangeBreakHandler(std::move(RuntimeOf(pc).console.previous_break_handler));
  throw ProgramEnd{code};
}

void CopyBytes(const std::uint8_t* source, std::uint8_t* destination, std::size_t n) {
  std::memmove(destination, source, n);
}

std::uint8_t CurrentAttribute() {
  return State().current_attribute;
}
std::uint8_t StartupAttribute() {
  return State().startup_attribute;
}
std::uint8_t CursorColumn() {
  return static_cast<std::uint8_t>(CursorCell() % kColumns + 1);
}
std::uint8_t CursorRow() {
  return static_cast<std::uint8_t>(CursorCell() / kColumns + 1);
}

Real6 RealAdd(Real6 a, Real6 b) {
  return a + b;
}
Real6 RealMultiply(Real6 a, Real6 b) {
  return a * b;
}
int RealCompare(Real6 a, Real6 b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}
Real6 RealSine(Real6 radians) {
  return std::sin(radians);
}
std::int16_t RealTruncate(Real6 x) {
  // Rounds toward zero, so -2.7 gives -2; the result must fit 16 signed bits.
  return static_cast<std::int16_t>(std::trunc(x));
}

}  // namespace machine

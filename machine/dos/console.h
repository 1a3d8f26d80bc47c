#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "machine/dos/short_string.h"

// The console services the show's run time gives it: text output through the
// 80 x 25 window with a hardware cursor, keys, pauses, the Ctrl-Break exit,
// program end, and the wobble's arithmetic and block copy.
namespace machine {

void ConsoleStartup();
void ClearTextScreen();
void PlaceCursor(std::uint8_t column, std::uint8_t row);
void SetForeground(std::uint8_t v);
void SetBackground(std::uint8_t v);
void PutChar(std::uint8_t c);
void PutBytes(std::span<const std::uint8_t> text);
template <std::size_t Capacity>
void PutString(const ShortString<Capacity>& s) {
  PutBytes(s.Text());
}
void PutLineEnd();
void PauseMs(std::uint16_t ms);
bool KeyWaiting();
std::uint8_t TakeKey();
void EnterColourText();
[[noreturn]] void EndProgram(std::uint8_t code);
void CopyBytes(const std::uint8_t* source, std::uint8_t* destination, std::size_t n);

// The console's state, for the show's sequence and for tests.
std::uint8_t CurrentAttribute();
std::uint8_t StartupAttribute();
std::uint8_t CursorColumn();  // 1..80
std::uint8_t CursorRow();     // 1..25

// The wobble's floating point; double gives the same results as the 6-byte
// real it stands for.
using Real6 = double;
Real6 RealAdd(Real6 a, Real6 b);
Real6 RealMultiply(Real6 a, Real6 b);
int RealCompare(Real6 a, Real6 b);  // -1, 0 or 1
Real6 RealSine(Real6 radians);
std::int16_t RealTruncate(Real6 x);

}  // namespace machine

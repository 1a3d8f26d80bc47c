#pragma once

#include <cstdint>

// The PC keyboard's keys as the BIOS hands them to a program: one word of
// scan code << 8 | character, the character 0 for an extended key. Every
// front-end and test takes its key words from here.
namespace machine {

constexpr std::uint16_t KeyWord(std::uint8_t scan, std::uint8_t character) {
  return static_cast<std::uint16_t>(scan << 8 | character);
}

inline constexpr std::uint16_t kKeyEsc = KeyWord(0x01, 0x1B);
inline constexpr std::uint16_t kKeyBackspace = KeyWord(0x0E, 0x08);
inline constexpr std::uint16_t kKeyTab = KeyWord(0x0F, 0x09);
inline constexpr std::uint16_t kKeyEnter = KeyWord(0x1C, 0x0D);
inline constexpr std::uint16_t kKeySpace = KeyWord(0x39, ' ');
inline constexpr std::uint16_t kKeyHome = KeyWord(0x47, 0);
inline constexpr std::uint16_t kKeyUp = KeyWord(0x48, 0);
inline constexpr std::uint16_t kKeyPageUp = KeyWord(0x49, 0);
inline constexpr std::uint16_t kKeyLeft = KeyWord(0x4B, 0);
inline constexpr std::uint16_t kKeyRight = KeyWord(0x4D, 0);
inline constexpr std::uint16_t kKeyEnd = KeyWord(0x4F, 0);
inline constexpr std::uint16_t kKeyDown = KeyWord(0x50, 0);
inline constexpr std::uint16_t kKeyPageDown = KeyWord(0x51, 0);
inline constexpr std::uint16_t kKeyInsert = KeyWord(0x52, 0);
inline constexpr std::uint16_t kKeyDelete = KeyWord(0x53, 0);

// A letter key, 'a'..'z', unshifted.
constexpr std::uint16_t LetterKey(char letter) {
  // Scan codes in alphabetical order; the keyboard's rows scatter them.
  constexpr std::uint8_t kScans[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                       0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                       0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  return KeyWord(kScans[letter - 'a'], static_cast<std::uint8_t>(letter));
}

// A digit key of the top row, '0'..'9'.
constexpr std::uint16_t DigitKey(char digit) {
  // Scan codes 2..11 run 1, 2, ..., 9, 0 along the row.
  const int n = digit - '0';
  return KeyWord(static_cast<std::uint8_t>(n == 0 ? 0x0B : 1 + n),
                 static_cast<std::uint8_t>(digit));
}

// Function key F1..F12; F11 and F12 came later and sit apart.
constexpr std::uint16_t FunctionKey(int n) {
  return KeyWord(static_cast<std::uint8_t>(n <= 10 ? 0x3A + n : 0x85 + (n - 11)), 0);
}

}  // namespace machine

/*
 * Turns a lower-case key name into a 16-bit word with the scan code in the high byte and the
 * character in the low byte. The lookup tries the fixed table first, then a single letter, a
 * single digit and last f1 to f10, and returns nullopt for a name that none of them takes.
 */
#include "host/key_names.h"

#include <array>
#include <utility>

namespace host {
namespace {

// Scan codes of the letter keys in alphabetical order, on the PC keyboard.
constexpr std::uint8_t kLetterScans[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                           0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                           0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

constexpr std::uint16_t Word(std::uint8_t scan, std::uint8_t ch) {
  // The shift is done in int, so no bit of scan is lost: 0x1C and 0x0D give 0x1C0D.
  return static_cast<std::uint16_t>(scan << 8 | ch);
}

constexpr std::pair<std::string_view, std::uint16_t> kNamed[] = {
    {"space", Word(0x39, ' ')}, {"enter", Word(0x1C, 0x0D)}, {"esc", Word(0x01, 0x1B)},
    {"up", Word(0x48, 0)},      {"down", Word(0x50, 0)},     {"left", Word(0x4B, 0)},
    {"right", Word(0x4D, 0)},   {"f11", Word(0x85, 0)},      {"f12", Word(0x86, 0)},
};

}  // namespace

std::optional<std::uint16_t> KeyWordByName(std::string_view name) {
  for (const auto& [n, word] : kNamed) {
    if (n == name) return word;
  }
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
    return Word(kLetterScans[name[0] - 'a'], static_cast<std::uint8_t>(name[0]));
  }
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
    // Scan codes 2..11 run 1, 2, ..., 9, 0 along the top row.
    int digit = name[0] - '0';
    return Word(static_cast<std::uint8_t>(digit == 0 ? 0x0B : 1 + digit),
                static_cast<std::uint8_t>(name[0]));
  }
  // f11 and f12 have returned from the table by now; their codes, 0x85 and 0x86, do not continue
  // this run.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
    int n = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    // f1 gives 0x3B and f10 gives 0x44; the test of name[1] refuses f0 and f01.
    if (name[1] != '0' && n >= 1 && n <= 10) return Word(static_cast<std::uint8_t>(0x3A + n), 0);
  }
  return std::nullopt;
}

}  // namespace host

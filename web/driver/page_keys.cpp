/*
 * Tries the key's place first, against the fixed names, then function keys, digits and letters,
 * and falls back on the character typed. The first match wins, and only a letter's word is then
 * adjusted for case and Ctrl.
 */
#include "web/driver/page_keys.h"

#include <utility>

#include "machine/hardware/key_words.h"

namespace web {
namespace {

constexpr std::pair<std::string_view, std::uint16_t> kNamed[] = {
    {"Home", machine::kKeyHome},           {"ArrowUp", machine::kKeyUp},
    {"PageUp", machine::kKeyPageUp},       {"ArrowLeft", machine::kKeyLeft},
    {"ArrowRight", machine::kKeyRight},    {"End", machine::kKeyEnd},
    {"ArrowDown", machine::kKeyDown},      {"PageDown", machine::kKeyPageDown},
    {"Insert", machine::kKeyInsert},       {"Delete", machine::kKeyDelete},
    {"Backspace", machine::kKeyBackspace}, {"Tab", machine::kKeyTab},
    {"Enter", machine::kKeyEnter},         {"NumpadEnter", machine::kKeyEnter},
    {"Escape", machine::kKeyEsc},          {"Space", machine::kKeySpace},
};

// "F1".."F12" as 1..12, else 0.
int FunctionNumber(std::string_view code) {
  // At most two digits get through, so n stays below 100, and "F0" or "F01" is refused.
  if (code.size() < 2 || code.size() > 3 || code[0] != 'F' || code[1] == '0') return 0;
  int n = 0;
  for (char c : code.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n <= 12 ? n : 0;
}

}  // namespace

std::optional<std::uint16_t> PageKeyWord(std::string_view code, std::string_view key, bool shift,
                                         bool ctrl) {
  for (const auto& [name, word] : kNamed) {
    if (name == code) return word;
  }
  if (const int n = FunctionNumber(code)) return machine::FunctionKey(n);
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9') {
    return machine::DigitKey(code[5]);
  }
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
    const char letter = static_cast<char>(code[3] - 'A' + 'a');
    std::uint16_t word = machine::LetterKey(letter);
    // Caps Lock shows in what the key types.
    const bool upper = shift || (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z');
    // Moves the character in the low byte from 'a' (0x61) to 'A' (0x41).
    if (upper) word = static_cast<std::uint16_t>(word - ('a' - 'A'));
    // Ctrl comes last because it replaces the whole low byte, whatever the case: C gives 3, and
    // the high byte stays.
    if (ctrl) word = static_cast<std::uint16_t>((word & 0xFF00) | (letter - 'a' + 1));
    return word;
  }
  // One byte in this range is a printable ASCII character; names such as "Shift" and characters of
  // several bytes fall through to none.
  if (key.size() == 1 && key[0] > 0x20 && key[0] < 0x7F) {
    return machine::KeyWord(0, static_cast<std::uint8_t>(key[0]));
  }
  return std::nullopt;
}

}  // namespace web

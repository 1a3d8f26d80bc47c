/*
 * Checks PageKeyWord, which turns a browser key event's code, key text and Shift and Ctrl state
 * into a 16-bit BIOS key word, or into nothing. Two tests each walk their own table of KeyCase
 * rows and share no state, so a row can be added without touching the others.
 */
#include "web/driver/page_keys.h"

#include <gtest/gtest.h>

#include "machine/hardware/key_words.h"

namespace web {
namespace {

struct KeyCase {
  const char* code;
  const char* key;
  bool shift, ctrl;
  // Left empty in the second table, whose loop compares with std::nullopt and doesn't read this
  // field.
  std::optional<std::uint16_t> word;
};

TEST(PageKeyWord, GivesTheBiosWordOfEachKindOfKey) {
  // KeyWord takes the scan code, then the character: Ctrl+C is 0x2E with 3, C being the third
  // letter. Shift changes a letter's word but not a digit's, so "!" on Digit1 still expects the
  // word of 1.
  const KeyCase cases[] = {
      {"KeyA", "a", false, false, machine::LetterKey('a')},
      {"KeyA", "A", true, false, machine::KeyWord(0x1E, 'A')},
      // Caps Lock: only what the key types says so.
      {"KeyQ", "Q", false, false, machine::KeyWord(0x10, 'Q')},
      {"KeyC", "c", false, true, machine::KeyWord(0x2E, 3)},
      // Another keyboard layout: the place on the keyboard decides.
      {"KeyZ", "y", false, false, machine::LetterKey('z')},
      {"Digit0", "0", false, false, machine::DigitKey('0')},
      {"Digit1", "!", true, false, machine::DigitKey('1')},
      {"F1", "F1", false, false, machine::FunctionKey(1)},
      {"F10", "F10", false, false, machine::FunctionKey(10)},
      {"F12", "F12", false, false, machine::FunctionKey(12)},
      {"ArrowUp", "ArrowUp", false, false, machine::kKeyUp},
      {"PageDown", "PageDown", false, false, machine::kKeyPageDown},
      {"Delete", "Delete", false, false, machine::kKeyDelete},
      {"Enter", "Enter", false, false, machine::kKeyEnter},
      {"NumpadEnter", "Enter", false, false, machine::kKeyEnter},
      {"Escape", "Escape", false, false, machine::kKeyEsc},
      {"Space", " ", false, false, machine::kKeySpace},
      {"Backspace", "Backspace", false, false, machine::kKeyBackspace},
      {"Comma", ",", false, false, machine::KeyWord(0, ',')},
      {"Slash", "?", true, false, machine::KeyWord(0, '?')},
  };
  for (const KeyCase& c : cases) {
    // Both strings are printed because KeyA stands in two rows and the code alone would not tell
    // them apart.
    EXPECT_EQ(PageKeyWord(c.code, c.key, c.shift, c.ctrl), c.word) << c.code << " " << c.key;
  }
}

// F0 and F13 lie just outside the function keys, F12 being the highest with a word in the table
// above.
TEST(PageKeyWord, HasNoWordForKeysTheShowCannotRead) {
  const KeyCase cases[] = {
      {"ShiftLeft", "Shift", true, false, {}},
      {"ControlRight", "Control", false, true, {}},
      {"F13", "F13", false, false, {}},
      {"F0", "F0", false, false, {}},
      {"AudioVolumeUp", "AudioVolumeUp", false, false, {}},
      {"IntlRo", "ろ", false, false, {}},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(PageKeyWord(c.code, c.key, c.shift, c.ctrl), std::nullopt) << c.code;
  }
}

}  // namespace
}  // namespace web

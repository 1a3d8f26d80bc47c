/*
 * Turns an SDL key press into the machine's key word, trying named keys first, then function keys,
 * digits, letters and the remaining printable characters. Shift, Caps Lock and Ctrl are looked at
 * for letters only; a key that fits nowhere gives no word.
 */
#include "host/window/window_keys.h"

#include "machine/hardware/key_words.h"

namespace host {
namespace {

std::optional<std::uint16_t> Named(SDL_Keycode code) {
  switch (code) {
    case SDLK_HOME:
      return machine::kKeyHome;
    case SDLK_UP:
      return machine::kKeyUp;
    case SDLK_PAGEUP:
      return machine::kKeyPageUp;
    case SDLK_LEFT:
      return machine::kKeyLeft;
    case SDLK_RIGHT:
      return machine::kKeyRight;
    case SDLK_END:
      return machine::kKeyEnd;
    case SDLK_DOWN:
      return machine::kKeyDown;
    case SDLK_PAGEDOWN:
      return machine::kKeyPageDown;
    case SDLK_INSERT:
      return machine::kKeyInsert;
    case SDLK_DELETE:
      return machine::kKeyDelete;
    case SDLK_BACKSPACE:
      return machine::kKeyBackspace;
    case SDLK_TAB:
      return machine::kKeyTab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return machine::kKeyEnter;
    case SDLK_ESCAPE:
      return machine::kKeyEsc;
    case SDLK_SPACE:
      return machine::kKeySpace;
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<std::uint16_t> BiosKeyWord(const SDL_Keysym& key) {
  if (auto word = Named(key.sym)) return word;
  // SDL numbers F1 to F12 in a row, so F3 gives 2 + 1 = 3.
  if (key.sym >= SDLK_F1 && key.sym <= SDLK_F12) return machine::FunctionKey(key.sym - SDLK_F1 + 1);
  if (key.sym >= SDLK_0 && key.sym <= SDLK_9) return machine::DigitKey(static_cast<char>(key.sym));
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) {
    std::uint16_t word = machine::LetterKey(static_cast<char>(key.sym));
    // Takes 32 off the low byte, so 'a' (0x61) becomes 'A' (0x41); Shift and Caps Lock together
    // still give a capital.
    if (key.mod & (KMOD_SHIFT | KMOD_CAPS)) word = static_cast<std::uint16_t>(word - ('a' - 'A'));
    // Replaces the low byte and keeps the high one, so Ctrl+C gives 3 there whether or not Shift
    // is held.
    if (key.mod & KMOD_CTRL)
      word = static_cast<std::uint16_t>((word & 0xFF00) | (key.sym - 'a' + 1));
    return word;
  }
  if (key.sym > 0x20 && key.sym < 0x7F)
    return machine::KeyWord(0, static_cast<std::uint8_t>(key.sym));
  return std::nullopt;
}

}  // namespace host

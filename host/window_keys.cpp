/*
 * Turns an SDL key press into a BIOS key word, scan code and character in one, or nothing for a
 * key without one. Fixed keys come from a switch, function keys, letters and digits from a lookup
 * by name, and other printable ASCII is built directly.
 */
#include "host/window_keys.h"

#include <cctype>
#include <string>

#include "host/key_names.h"

namespace host {
namespace {

// The scan code goes in the high byte: 0x1C and 0x0D make 0x1C0D.
constexpr std::uint16_t Word(std::uint8_t scan, std::uint8_t ch) {
  return static_cast<std::uint16_t>(scan << 8 | ch);
}

std::optional<std::uint16_t> Extended(SDL_Keycode code) {
  switch (code) {
    case SDLK_HOME:
      return Word(0x47, 0);
    case SDLK_UP:
      return Word(0x48, 0);
    case SDLK_PAGEUP:
      return Word(0x49, 0);
    case SDLK_LEFT:
      return Word(0x4B, 0);
    case SDLK_RIGHT:
      return Word(0x4D, 0);
    case SDLK_END:
      return Word(0x4F, 0);
    case SDLK_DOWN:
      return Word(0x50, 0);
    case SDLK_PAGEDOWN:
      return Word(0x51, 0);
    case SDLK_INSERT:
      return Word(0x52, 0);
    case SDLK_DELETE:
      return Word(0x53, 0);
    case SDLK_BACKSPACE:
      return Word(0x0E, 0x08);
    case SDLK_TAB:
      return Word(0x0F, 0x09);
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Word(0x1C, 0x0D);
    case SDLK_ESCAPE:
      return Word(0x01, 0x1B);
    case SDLK_SPACE:
      return Word(0x39, ' ');
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<std::uint16_t> BiosKeyWord(const SDL_Keysym& key) {
  if (auto word = Extended(key.sym)) return word;
  if (key.sym >= SDLK_F1 && key.sym <= SDLK_F12) {
    return KeyWordByName("f" + std::to_string(key.sym - SDLK_F1 + 1));
  }
  if ((key.sym >= SDLK_a && key.sym <= SDLK_z) || (key.sym >= SDLK_0 && key.sym <= SDLK_9)) {
    // SDL's codes for these keys are their ASCII characters, so the cast gives the name to look
    // up.
    auto word = KeyWordByName(std::string(1, static_cast<char>(key.sym)));
    if (word && key.sym >= SDLK_a && (key.mod & (KMOD_SHIFT | KMOD_CAPS))) {
      *word = static_cast<std::uint16_t>(*word - ('a' - 'A'));
    }
    // Overwrites the low byte after the case change, so Ctrl+C ends in 3 with or without Shift.
    if (word && (key.mod & KMOD_CTRL) && key.sym >= SDLK_a) {
      *word = static_cast<std::uint16_t>((*word & 0xFF00) | (key.sym - SDLK_a + 1));
    }
    return word;
  }
  // No scan code is known here, so the high byte is 0: ";" gives 0x003B.
  if (key.sym > 0x20 && key.sym < 0x7F) return Word(0, static_cast<std::uint8_t>(key.sym));
  return std::nullopt;
}

}  // namespace host

/*
 * Looks a name up in a table of named keys first, then tries single letters, digits and function
 * keys. Matching is in lower case only, so a caller folds case first, as ParseKeyScript does; a
 * name that fits nothing gives nullopt.
 */
#include "host/shared/key_names.h"

#include <utility>

#include "machine/hardware/key_words.h"

namespace host {
namespace {

constexpr std::pair<std::string_view, std::uint16_t> kNamed[] = {
    {"space", machine::kKeySpace}, {"enter", machine::kKeyEnter}, {"esc", machine::kKeyEsc},
    {"up", machine::kKeyUp},       {"down", machine::kKeyDown},   {"left", machine::kKeyLeft},
    {"right", machine::kKeyRight},
};

}  // namespace

std::optional<std::uint16_t> KeyWordByName(std::string_view name) {
  for (const auto& [n, word] : kNamed) {
    if (n == name) return word;
  }
  if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return machine::LetterKey(name[0]);
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return machine::DigitKey(name[0]);
  // A lone "f" was taken as a letter above. "f01" is refused for its leading 0, and "f13" reads as
  // 13 and falls through to nullopt.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f' && name[1] != '0') {
    int n = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    if (n >= 1 && n <= 12) return machine::FunctionKey(n);
  }
  return std::nullopt;
}

}  // namespace host

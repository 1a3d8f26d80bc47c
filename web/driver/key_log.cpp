/*
 * Finds a key word's script name by trying candidate names through host::KeyWordByName until one
 * gives the same word, then appends that name and its time to one growing string.
 */
#include "web/driver/key_log.h"

#include <cstdio>

#include "host/shared/key_names.h"

namespace web {
namespace {

// The key script's name of a key word, or none.
std::string NameOf(std::uint16_t word) {
  static constexpr const char* kNames[] = {"space", "enter", "esc", "up",  "down", "left", "right",
                                           "f1",    "f2",    "f3",  "f4",  "f5",   "f6",   "f7",
                                           "f8",    "f9",    "f10", "f11", "f12"};
  for (const char* name : kNames) {
    if (host::KeyWordByName(name) == word) return name;
  }
  for (const char* set : {"abcdefghijklmnopqrstuvwxyz", "0123456789"}) {
    for (const char* c = set; *c; ++c) {
      if (host::KeyWordByName(std::string(1, *c)) == word) return std::string(1, *c);
    }
  }
  return "";
}

}  // namespace

void KeyLog::Key(machine::Nanos at, std::uint16_t word) {
  Add(at, NameOf(word));
}

void KeyLog::CtrlBreak(machine::Nanos at) {
  Add(at, "ctrl-break");
}

void KeyLog::Add(machine::Nanos at, const std::string& name) {
  // A word that matched no candidate arrives here as an empty name, so dropping it takes no check
  // in Key.
  if (name.empty() || at < 0) return;
  // Whole nanoseconds: the script reads them back as the same moment.
  char item[48];
  // The zero padding keeps each digit in its place: 1,050,000,000 ns with "up" gives
  // ",1.050000000s:up".
  std::snprintf(item, sizeof item, ",%lld.%09llds:%s",
                static_cast<long long>(at / machine::kNanosPerSecond),
                static_cast<long long>(at % machine::kNanosPerSecond), name.c_str());
  items_ += item;
}

}  // namespace web

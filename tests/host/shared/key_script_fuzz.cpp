#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "host/shared/key_names.h"
#include "host/shared/key_script.h"

// Any bytes as a --keys script. A script that parses must give keys at times
// within the accepted range, the same keys when written out again as exact
// seconds and plain names, and the same keys in upper case: the keys depend
// on the times' values and the names alone.
namespace {

using Keys = std::vector<machine::ScheduledKey>;

constexpr machine::Nanos kLongest = 864000LL * 1'000'000'000;

std::map<std::uint16_t, std::string> NamesByWord() {
  std::vector<std::string> names = {"space", "enter", "esc", "up", "down", "left", "right"};
  for (char c = 'a'; c <= 'z'; ++c) names.emplace_back(1, c);
  for (char c = '0'; c <= '9'; ++c) names.emplace_back(1, c);
  for (int f = 1; f <= 12; ++f) names.push_back("f" + std::to_string(f));
  std::map<std::uint16_t, std::string> by_word;
  for (const std::string& name : names) by_word[*host::KeyWordByName(name)] = name;
  return by_word;
}

std::string Canonical(const Keys& keys) {
  static const std::map<std::uint16_t, std::string> names = NamesByWord();
  std::string out;
  for (const machine::ScheduledKey& key : keys) {
    char time[40];
    std::snprintf(time, sizeof time,
                  "%lld.%09llds:", static_cast<long long>(key.time / 1'000'000'000),
                  static_cast<long long>(key.time % 1'000'000'000));
    const auto name = names.find(key.word);
    if (!key.ctrl_break && name == names.end()) std::abort();
    out += time + (key.ctrl_break ? std::string("ctrl-break") : name->second) + "\n";
  }
  return out;
}

bool Same(const Keys& a, const Keys& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x.time == y.time && x.ctrl_break == y.ctrl_break && x.word == y.word;
  });
}

bool Parses(const std::string& script, const Keys& keys) {
  const auto parsed = host::ParseKeyScript(script);
  return parsed && Same(*parsed, keys);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string script(reinterpret_cast<const char*>(data), size);
  const auto parsed = host::ParseKeyScript(script);
  if (!parsed) {
    if (!parsed.error().starts_with("key script: ")) std::abort();
    return 0;
  }
  const Keys* keys = &*parsed;
  if (keys->empty()) std::abort();
  for (const machine::ScheduledKey& key : *keys) {
    if (key.time < 0 || key.time > kLongest || (key.ctrl_break && key.word != 0)) std::abort();
  }
  std::string upper = script;
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  if (!Parses(Canonical(*keys), *keys) || !Parses(upper, *keys)) std::abort();
  return 0;
}

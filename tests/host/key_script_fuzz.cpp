#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/key_script.h"

// Any bytes as a --keys script. A script that parses must give one key per
// item, at a time within the accepted range, and the same keys again when
// every time is rewritten as exact seconds: the keys depend on the times'
// values and the names alone.
namespace {

using Keys = std::vector<machine::ScheduledKey>;

// Ten days of 86,400 s each, in nanoseconds.
constexpr machine::Nanos kLongest = 864000LL * 1'000'000'000;

std::string Canonical(std::string_view script, const Keys& keys) {
  std::string out;
  std::size_t start = 0;
  for (const machine::ScheduledKey& key : keys) {
    const std::size_t end = std::min(script.find(',', start), script.size());
    const std::string_view item = script.substr(start, end - start);
    char time[40];
    std::snprintf(time, sizeof time, "%lld.%09llds",
                  static_cast<long long>(key.time / 1'000'000'000),
                  static_cast<long long>(key.time % 1'000'000'000));
    out += (out.empty() ? "" : ",") + std::string(time) + std::string(item.substr(item.find(':')));
    start = end + 1;
  }
  return out;
}

bool Same(const Keys& a, const Keys& b) {
  // Given both ends, std::equal also finds lists of different lengths unequal.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x.time == y.time && x.ctrl_break == y.ctrl_break && x.word == y.word;
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view script(reinterpret_cast<const char*>(data), size);
  const auto parsed = host::ParseKeyScript(script);
  const Keys* keys = std::get_if<Keys>(&parsed);
  if (!keys) {
    if (!std::get<std::string>(parsed).starts_with("key script: ")) std::abort();
    return 0;
  }
  if (keys->size() != static_cast<std::size_t>(std::count(script.begin(), script.end(), ',')) + 1) {
    std::abort();
  }
  for (const machine::ScheduledKey& key : *keys) {
    if (key.time < 0 || key.time > kLongest || (key.ctrl_break && key.word != 0)) std::abort();
  }
  const auto again = host::ParseKeyScript(Canonical(script, *keys));
  if (!std::holds_alternative<Keys>(again) || !Same(std::get<Keys>(again), *keys)) std::abort();
  return 0;
}

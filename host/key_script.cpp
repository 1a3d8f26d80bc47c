/*
 * Turns a comma-separated list of TIME:KEY items into scheduled keys, with times in nanoseconds
 * from ParseTime and key words from KeyWordByName. The first bad item ends the parse with a
 * message, so a caller gets either the whole list or an error. Keys stay in the order of the
 * script; nothing here sorts them by time.
 */
#include "host/key_script.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "host/key_names.h"
#include "machine/display_timing.h"

namespace host {
namespace {

// At most ten days of emulated time; more is surely a typo.
constexpr double kLongestSeconds = 864000.0;

std::optional<machine::Nanos> ParseTime(std::string_view text) {
  if (text.size() >= 2 && text[0] == 'f') {
    std::int64_t frame = 0;
    auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), frame);
    // Trailing characters, a negative number and a frame past the ten-day limit are refused before
    // RetraceEnd sees them.
    if (error != std::errc() || end != text.data() + text.size() || frame < 0 ||
        frame > static_cast<std::int64_t>(kLongestSeconds * machine::kFramesPerSecond)) {
      return std::nullopt;
    }
    return machine::RetraceEnd(frame);
  }
  if (text.size() >= 2 && text.back() == 's') {
    std::string_view number = text.substr(0, text.size() - 1);
    // from_chars would also take "-1", "inf" or "nan"; asking for a leading digit keeps them out,
    // and ".5s" with them.
    if (number.front() < '0' || number.front() > '9') return std::nullopt;
    double seconds = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), seconds,
                                        std::chars_format::fixed);
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(seconds) ||
        seconds > kLongestSeconds) {
      return std::nullopt;
    }
    // Rounds to the nearest nanosecond, as a decimal fraction may be held slightly low; 12.5 gives
    // 12500000000.
    return static_cast<machine::Nanos>(std::llround(seconds * 1e9));
  }
  return std::nullopt;
}

}  // namespace

std::variant<std::vector<machine::ScheduledKey>, std::string> ParseKeyScript(
    std::string_view script) {
  std::vector<machine::ScheduledKey> keys;
  std::size_t start = 0;
  // The <= gives an empty script or a trailing comma one last empty item, which has no colon and
  // so is an error.
  while (start <= script.size()) {
    std::size_t comma = script.find(',', start);
    std::string_view item = script.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    std::size_t colon = item.find(':');
    if (colon == std::string_view::npos) {
      return "key script: '" + std::string(item) + "' is not TIME:KEY";
    }
    auto time = ParseTime(item.substr(0, colon));
    if (!time) {
      return "key script: '" + std::string(item.substr(0, colon)) +
             "' is not a time (seconds like 12.5s or a frame like f900)";
    }
    std::string_view name = item.substr(colon + 1);
    if (name == "ctrl-break") {
      keys.push_back({*time, true, 0});
    } else if (auto word = KeyWordByName(name)) {
      keys.push_back({*time, false, *word});
    } else {
      return "key script: unknown key '" + std::string(name) + "'";
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return keys;
}

}  // namespace host

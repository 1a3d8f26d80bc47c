/*
 * Reads a script in one pass: ParseKeyScript cuts the text at commas, line ends and comment signs,
 * splits an item at its first colon, and gives the left side to ParseTime and the right to
 * KeyWordByName. The first bad item ends the parse with a Failure, and the keys read before it are
 * dropped. Keys come back in the script's order, not sorted by time.
 */
#include "host/shared/key_script.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "host/shared/decimal_number.h"
#include "host/shared/key_names.h"

namespace host {
namespace {

// At most ten days of emulated time; more is surely a typo.
constexpr double kLongestSeconds = 864000.0;

// The result is a view into the caller's text, not a copy. Dropping '\r' lets files with CRLF line
// ends parse, as only '\n' ends a line.
std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

Failure NotATime(std::string_view text) {
  return {"key script: '" + std::string(text) +
          "' is not a time (seconds like 12.5s or a frame like f900)"};
}

Result<machine::Nanos> ParseTime(std::string_view text, const FrameClock& frames) {
  // The view t points into lower, which has to outlive it; messages quote text, so the user sees
  // their own spelling.
  const std::string lower = Lower(text);
  const std::string_view t = lower;
  if (t.size() >= 2 && t[0] == 'f' && t[1] >= '0' && t[1] <= '9') {
    const auto last = static_cast<std::int64_t>(kLongestSeconds * frames.PerSecond());
    std::int64_t frame = 0;
    auto [end, error] = std::from_chars(t.data() + 1, t.data() + t.size(), frame);
    // from_chars stops at the first character that is no digit, so "f90x" ends here. A number too
    // big for 64 bits still has its digits consumed and goes on to the range message below.
    if (end != t.data() + t.size()) return NotATime(text);
    if (error != std::errc() || frame > last) {
      return Failure{"key script: '" + std::string(text) +
                     "' is past the last frame a run can reach, f" + std::to_string(last) +
                     " (ten days)"};
    }
    return frames.End(frame);
  }
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // Asking for a digit up front, or a point and a digit, lets ".5s" in and keeps out "-5s", "infs"
  // and "nans".
  if (t.size() >= 2 && t.back() == 's' && (digit(t[0]) || (t[0] == '.' && digit(t[1])))) {
    const std::string_view number = t.substr(0, t.size() - 1);
    const std::optional<double> read = ParseDecimal(number);
    if (!read) return NotATime(text);
    const double seconds = *read;
    // Checked before llround, so the product stays within 8.64e14 nanoseconds, which fits 64 bits.
    if (!std::isfinite(seconds) || seconds > kLongestSeconds) {
      return Failure{"key script: '" + std::string(text) +
                     "' is past the longest time a run can reach, 864000s (ten days)"};
    }
    return static_cast<machine::Nanos>(std::llround(seconds * 1e9));
  }
  return NotATime(text);
}

}  // namespace

Result<std::vector<machine::ScheduledKey>> ParseKeyScript(std::string_view script,
                                                          const FrameClock& frames) {
  // As editors on some systems start a UTF-8 file.
  if (script.starts_with("\xEF\xBB\xBF")) script.remove_prefix(3);
  std::vector<machine::ScheduledKey> keys;
  std::size_t start = 0;
  bool in_comment = false;
  while (start <= script.size()) {
    const std::size_t end = std::min(script.find_first_of(",\n#", start), script.size());
    // The script's end counts as a line end, so the last item needs no separator after it.
    const char separator = end < script.size() ? script[end] : '\n';
    std::string_view item = Trimmed(script.substr(start, end - start));
    start = end + 1;
    // This test comes before the flag changes, so the text in front of '#' still counts. In "1s:a
    // # x, y" the first item is kept, while "x" and "y" are both dropped, since a comma does not
    // end a comment.
    if (in_comment) item = {};
    if (separator == '#') in_comment = true;
    if (separator == '\n') in_comment = false;
    if (item.empty()) continue;

    const std::size_t colon = item.find(':');
    if (colon == std::string_view::npos) {
      return Failure{"key script: '" + std::string(item) + "' is not TIME:KEY"};
    }
    const Result<machine::Nanos> time = ParseTime(Trimmed(item.substr(0, colon)), frames);
    if (!time) return time.failure();
    const machine::Nanos at = *time;
    const std::string_view given = Trimmed(item.substr(colon + 1));
    const std::string name = Lower(given);
    if (name == "ctrl-break") {
      keys.push_back({at, true, 0});
    } else if (auto word = KeyWordByName(name)) {
      keys.push_back({at, false, *word});
    } else {
      return Failure{"key script: unknown key '" + std::string(given) + "'"};
    }
  }
  if (keys.empty()) return Failure{"key script: there is no TIME:KEY in it"};
  return keys;
}

}  // namespace host

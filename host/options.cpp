/*
 * Turns the arguments into Options in passes that must keep their order. The first pairs each
 * argument with its table row and value, the second runs the rows' setters, and the third checks
 * which options may go together. Video quality and the key script come last, as they need the
 * video format and the frame clock that the setters have stored. The first problem met ends the
 * parse with its message.
 */
#include "host/options.h"

#include <charconv>
#include <string_view>

#include "host/option_table.h"
#include "host/shared/key_script.h"

namespace host {
namespace {

bool ParseInt(std::string_view text, int& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// The value of an option given as --name=value, or after it.
struct Given {
  const OptionRow* row;
  std::string value;
};

}  // namespace

Result<Options> ParseOptions(const std::vector<std::string>& args) {
  std::vector<Given> given;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Splits at the first = alone, so --png=a=b gives the value "a=b".
    const std::size_t equals = arg.starts_with("--") ? arg.find('=') : std::string::npos;
    const std::string name = arg == "-h" ? "--help" : arg.substr(0, equals);
    const OptionRow* row = FindOption(name);
    if (!row) return Failure{"unknown option '" + arg + "' (try --help)"};
    // Rows are compared, not spellings, so -h and --help together count as a repeat.
    for (const Given& g : given) {
      if (g.row == row) return Failure{name + " is given twice; give it once"};
    }
    std::string value;
    if (!row->value) {
      if (equals != std::string::npos) return Failure{name + " takes no value, in '" + arg + "'"};
    } else if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else {
      if (i + 1 >= args.size()) return Failure{name + " needs " + row->what};
      // The ++i uses up the value, so the loop does not read it as an option.
      value = args[++i];
    }
    if (row->value) {
      // A value forgotten, and the next option taken for it.
      if (value.starts_with("--")) {
        return Failure{name + " needs " + row->what + ", not the option '" + value +
                       "' (a file name starting with -- can be given as ./" + value + ")"};
      }
      // Catches --scale= as well as an empty argument; an empty value can thus mean "not given"
      // further down.
      if (value.empty()) return Failure{name + " needs " + row->what};
    }
    given.push_back({row, std::move(value)});
  }

  ParsedOptions parsed;
  for (const Given& g : given) {
    if (Result<> set = g.row->set(*g.row, g.value, parsed); !set) return set.failure();
  }
  Options& options = parsed.options;
  const auto is_given = [&](std::string_view name) {
    for (const Given& g : given) {
      if (name == g.row->name) return true;
    }
    return false;
  };
  // Waits until the setters have run, as --headless may come after the options that need it. The
  // needs test goes first: --overwrite alone is told that it needs --png.
  for (const Given& g : given) {
    const OptionRow& row = *g.row;
    if (row.needs && !is_given(row.needs)) {
      return Failure{std::string(row.name) + " needs " + row.needs};
    }
    if (row.mode == OptionMode::kHeadless && !options.headless) {
      return Failure{std::string(row.name) + " needs --headless"};
    }
    if (row.mode == OptionMode::kWindow && options.headless) {
      return Failure{std::string(row.name) + " is for the window, not --headless"};
    }
  }
  if (options.loop && options.exit_at_end)
    return Failure{"--loop never ends, so --exit-at-end cannot go with it"};
  const int max_quality = MaxVideoQuality(options.video_format);
  // The default goes in first and ParseInt replaces it if a quality was given. An empty text means
  // there was none, as empty values are refused above.
  options.video_quality = DefaultVideoQuality(options.video_format);
  const std::string& quality = parsed.video_quality;
  if (!quality.empty() && (!ParseInt(quality, options.video_quality) || options.video_quality < 0 ||
                           options.video_quality > max_quality)) {
    return Failure{"--video-quality: '" + quality + "' is not a whole number from 0 to " +
                   std::to_string(max_quality) + " for " +
                   (options.video_format == VideoFormat::kWebm ? "VP9" : "H.264")};
  }
  // Frame times follow the run's clock, which may come after the script.
  if (is_given("--keys")) {
    auto keys = ParseKeyScript(parsed.key_script, options.frames);
    if (!keys) return Failure{"--keys: " + keys.error()};
    options.keys = *std::move(keys);
  }
  return options;
}

}  // namespace host

/*
 * Holds the command line's options as one table, which both parsing and the help text work from.
 * ParseOptions finds a row by name with FindOption and later calls the row's setter, which checks
 * the value and stores it in ParsedOptions or fails with a message. Values that depend on other
 * options, the key script and the video quality, are only stored as text here and judged by
 * ParseOptions once the setters have run. Usage walks the same rows section by section, so a new
 * option needs a row and, if none fits, a setter.
 */
#include "host/option_table.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "host/key_script_file.h"

namespace host {
namespace {

using Row = OptionRow;

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The whole text must be a number: "12x", "+5" and an empty text fail, as does one too large for
// int. A failure can still change value, as "12x" stores 12 before the end is compared.
bool ParseInt(std::string_view text, int& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// WxH at 4:3.
bool Parse43Size(const std::string& text, int& width, int& height) {
  const std::size_t x = text.find_first_of("xX");
  return x != std::string::npos && ParseInt(std::string_view(text).substr(0, x), width) &&
         ParseInt(std::string_view(text).substr(x + 1), height) && width * 3 == height * 4 &&
         width >= 160 && width <= 3840;
}

// Starts an error message; the callers pass the value as the user typed it, not their lower-cased
// copy.
std::string Quoted(const Row& row, const std::string& value) {
  return std::string(row.name) + ": '" + value + "'";
}

// The field is a template argument, so each use in the table is a plain function with the
// signature that OptionRow::set asks for.
template <bool Options::*field>
Result<> Switch(const Row&, const std::string&, ParsedOptions& parsed) {
  parsed.options.*field = true;
  return {};
}

template <std::string Options::*field>
Result<> Text(const Row&, const std::string& value, ParsedOptions& parsed) {
  parsed.options.*field = value;
  return {};
}

// Parses straight into the option's field, so a refused number may stay there; ParseOptions then
// returns the failure and drops the options. The row gives the range: for --scale, 16 passes and
// 17 does not.
template <int Options::*field>
Result<> Whole(const Row& row, const std::string& value, ParsedOptions& parsed) {
  int& number = parsed.options.*field;
  if (ParseInt(value, number) && number >= row.min && number <= row.max) return {};
  return Failure{Quoted(row, value) + " is not a whole number from " + std::to_string(row.min) +
                 " to " + std::to_string(row.max)};
}

Result<> Pace(const Row& row, const std::string& value, ParsedOptions& parsed) {
  const std::string v = Lower(value);
  if (v != "exact" && v != "display")
    return Failure{Quoted(row, value) + " is neither exact nor display"};
  parsed.options.pace_display = v == "display";
  return {};
}

// The three forms are tried in turn, on a lower-cased copy so that "Native" works too; Parse43Size
// writes the two fields itself.
Result<> Shots(const Row& row, const std::string& value, ParsedOptions& parsed) {
  Options& o = parsed.options;
  const std::string v = Lower(value);
  if (v == "native") {
    o.shot_width = o.shot_height = 0;
  } else if (v == "4:3") {
    o.shot_width = 1280, o.shot_height = 960;
  } else if (!Parse43Size(v, o.shot_width, o.shot_height)) {
    return Failure{Quoted(row, value) +
                   " is neither native, 4:3 nor a 4:3 size WxH from 160x120 to 3840x2880"};
  }
  return {};
}

Result<> Keys(const Row& row, const std::string& value, ParsedOptions& parsed) {
  Result<std::string> script = ReadKeyScript(value);
  if (!script) return Failure{std::string(row.name) + ": " + script.error()};
  // Just the text: the frame rate that f900 is counted in may be set by a later option.
  parsed.key_script = *std::move(script);
  return {};
}

// Path and format are set together; the format later decides the default quality and its upper
// limit.
Result<> Video(const Row& row, const std::string& value, ParsedOptions& parsed) {
  auto format = VideoFormatOf(value);
  if (!format) return Failure{Quoted(row, value) + " does not end in .mp4, .mkv or .webm"};
  parsed.options.video_path = value;
  parsed.options.video_format = *format;
  return {};
}

// WxH, both even for the encoders' 4:2:0 colour; any shape, the picture
// keeping its 4:3 between bars.
Result<> VideoSize(const Row& row, const std::string& value, ParsedOptions& parsed) {
  int& width = parsed.options.video_width;
  int& height = parsed.options.video_height;
  const std::size_t x = value.find_first_of("xX");
  // Each side has its own range, as the shape is free: 1920x1080 passes, 1921x1080 fails on the
  // odd width.
  if (x != std::string::npos && ParseInt(std::string_view(value).substr(0, x), width) &&
      ParseInt(std::string_view(value).substr(x + 1), height) && width % 2 == 0 &&
      height % 2 == 0 && width >= 160 && width <= 3840 && height >= 120 && height <= 2880) {
    return {};
  }
  return Failure{
      Quoted(row, value) +
      " is not a size WxH with even sides from 160x120 to 3840x2880 (1920x1080, 1440x1080)"};
}

// No check here, since --video may come later and its format sets the range.
Result<> VideoQuality(const Row&, const std::string& value, ParsedOptions& parsed) {
  parsed.video_quality = value;
  return {};
}

// The rate is parsed into a local, so frames changes only once it has passed; "vga" puts back the
// default clock.
Result<> VideoRate(const Row& row, const std::string& value, ParsedOptions& parsed) {
  int hertz = 0;
  if (Lower(value) == "vga") {
    parsed.options.frames = FrameClock();
  } else if (ParseInt(value, hertz) && hertz >= row.min && hertz <= row.max) {
    parsed.options.frames = FrameClock(hertz);
  } else {
    return Failure{Quoted(row, value) + " is neither vga nor a whole number of hertz from " +
                   std::to_string(row.min) + " to " + std::to_string(row.max)};
  }
  return {};
}

Result<> VideoSound(const Row& row, const std::string& value, ParsedOptions& parsed) {
  const std::string v = Lower(value);
  if (v != "levelled" && v != "exact")
    return Failure{Quoted(row, value) + " is neither levelled nor exact"};
  parsed.options.video_levelled = v == "levelled";
  return {};
}

Result<> MaxSeconds(const Row& row, const std::string& value, ParsedOptions& parsed) {
  double& seconds = parsed.options.max_seconds;
  // The fixed format stops at an exponent, so "1e3" fails the test of the end. from_chars reads
  // "inf" and "nan" as numbers, which isfinite then refuses.
  auto [end, error] =
      std::from_chars(value.data(), value.data() + value.size(), seconds, std::chars_format::fixed);
  if (error == std::errc() && end == value.data() + value.size() && std::isfinite(seconds) &&
      seconds > 0 && seconds <= row.max) {
    return {};
  }
  return Failure{Quoted(row, value) + " is not a number of seconds above 0 and at most " +
                 std::to_string(row.max) + " (ten days)"};
}

using M = OptionMode;

// A row's values follow the order of OptionRow's fields. A switch has nullptr for both value and
// what, and its setter gets an empty text. min and max matter just to the setters that read them:
// Whole, VideoRate and MaxSeconds, which uses max alone. Names must be unique, as FindOption stops
// at the first match, and a name in needs must be spelled as in its own row, or the option could
// never be accepted. Within a section the help keeps this order.
const Row kTable[] = {
    {"--scale", "N", "a number", M::kWindow, nullptr, 1, 16,
     "window size as N times 320 x 240 (default: fit the screen)", Whole<&Options::scale>},
    {"--fullscreen", nullptr, nullptr, M::kWindow, nullptr, 0, 0,
     "start in full screen (Alt+Enter toggles)", Switch<&Options::fullscreen>},
    {"--pace", "exact|display", "exact or display", M::kWindow, nullptr, 0, 0,
     "exact (default): the show's frames at the VGA's 70.086 Hz; display: one show frame for "
     "each refresh of the display, so its scrolling is smooth at any refresh rate (the motion "
     "runs at the display's rate; pauses, fades and music keep time)",
     Pace},
    {"--frame-stats", nullptr, nullptr, M::kWindow, nullptr, 0, 0,
     "at the end, tell on stderr how the show's frames fared: taken late or skipped by the "
     "show, replaced before the window drew them",
     Switch<&Options::frame_stats>},
    {"--volume", "N", "a number", M::kWindow, nullptr, 0, 100,
     "the sound's volume from 0 to 100 (default 100)", Whole<&Options::volume>},
    {"--exit-at-end", nullptr, nullptr, M::kWindow, nullptr, 0, 0,
     "close the window when the show ends; by default its last screen stays until a key, a "
     "click or a close",
     Switch<&Options::exit_at_end>},
    {"--loop", nullptr, nullptr, M::kWindow, nullptr, 0, 0,
     "play the show again and again, each time from the start, until the window is closed",
     Switch<&Options::loop>},

    {"--headless", nullptr, nullptr, M::kHeadless, nullptr, 0, 0, "run without a window",
     Switch<&Options::headless>},
    {"--keys", "SCRIPT", "a script", M::kEither, nullptr, 0, 0,
     "keys to press: TIME:KEY items separated by commas or lines; TIME as seconds (12.5s) or a "
     "display frame (f900) from program start; KEY one of space, enter, esc, a-z, 0-9, f1-f12, "
     "up, down, left, right, ctrl-break, in any case; # starts a comment; --keys @FILE reads "
     "the script from FILE",
     Keys},
    {"--png", "DIR", "a directory", M::kHeadless, nullptr, 0, 0,
     "write every display frame as DIR/000001.png, ... in order; a DIR that already holds "
     "frames is refused",
     Text<&Options::png_dir>},
    {"--overwrite", nullptr, nullptr, M::kHeadless, "--png", 0, 0,
     "with --png: remove the frames already in DIR first", Switch<&Options::overwrite>},
    {"--wav", "FILE", "a file name", M::kHeadless, nullptr, 0, 0,
     "write the sound as FILE: 16-bit mono PCM at 48 kHz, from program start to its end",
     Text<&Options::wav_path>},
    {"--video", "FILE", "a file name", M::kHeadless, nullptr, 0, 0,
     "write the run as a video through the ffmpeg command, each mode sharply scaled to 4:3; "
     "FILE.mp4 or FILE.mkv: H.264 and AAC, FILE.webm: VP9 and Opus",
     Video},
    {"--video-size", "WxH", "a size, WxH", M::kHeadless, "--video", 0, 0,
     "the video's size, even sides (default 1440x1080); other shapes than 4:3, such as "
     "1920x1080, put black bars beside the picture",
     VideoSize},
    {"--video-quality", "N", "a number", M::kHeadless, "--video", 0, 0,
     "the encoder's constant rate factor, smaller is better: 0-51 for H.264 (default 27), 0-63 "
     "for VP9 (default 56)",
     VideoQuality},
    {"--video-rate", "60", "a rate", M::kHeadless, "--video", FrameClock::kSlowest, 240,
     "run the show on a 60 Hz display, one frame each refresh as the window's --pace display "
     "does, for sites that take at most 60 frames a second (any whole rate from 50 to 240; "
     "default vga: the VGA's own 70.086); every output follows",
     VideoRate},
    {"--video-sound", "levelled|exact", "levelled or exact", M::kHeadless, "--video", 0, 0,
     "levelled (default): the video's sound at about -14 LUFS with peaks at most -1 dBTP, as "
     "sites play it; exact: the card's own levels, as the WAV has them",
     VideoSound},
    {"--dro", "FILE", "a file name", M::kHeadless, nullptr, 0, 0,
     "write every register write to the sound card, with its time, as a DOSBox Raw OPL capture "
     "(version 2.0)",
     Text<&Options::dro_path>},
    {"--max-seconds", "N", "a number", M::kHeadless, nullptr, 0, 864000,
     "give up after N emulated seconds (default 600), exit code 3", MaxSeconds},

    {"--shots", "native|4:3|WxH", "native, 4:3 or a 4:3 size WxH", M::kEither, nullptr, 0, 0,
     "the size of F12's and --png's pictures: native (default) keeps each mode's own, 320 x "
     "200 or 720 x 400; 4:3 scales every mode sharply to 1280 x 960, WxH to that 4:3 size",
     Shots},
    {"--content", "PACK", "a content pack", M::kEither, nullptr, 0, 0,
     "play the show with the items of PACK in place of ours: a folder or a .zip laid out as "
     "resources/ is (texts/, scene/, logos/, songs/); a pack with any problem is refused",
     Text<&Options::content>},

    {"--check-content", "PACK", "a content pack", M::kGeneral, nullptr, 0, 0,
     "list where each item of the show comes from with PACK, and from what it was converted, "
     "and every problem in the pack (file, item, place, rule); exit code 2 on any",
     Text<&Options::check_content>},
    {"--help", nullptr, nullptr, M::kGeneral, nullptr, 0, 0, "this text", Switch<&Options::help>},
    {"--version", nullptr, nullptr, M::kGeneral, nullptr, 0, 0, "the program's version",
     Switch<&Options::version>},
};

struct Section {
  OptionMode mode;
  const char* heading;
  const char* after;  // a paragraph after the section's options
};

// Usage prints the sections in this order and picks rows by mode, so a mode with no entry here
// would drop its options from the help.
const Section kSections[] = {
    {M::kWindow, "Window:",
     "Keys: Alt+Enter full screen; F12 saves the frame as bbsintro-DATE-TIME.png here; Alt+P or "
     "Pause pauses and resumes; Alt+M mutes; Alt+Up and Alt+Down turn the volume up and down. "
     "None of them reaches the show."},
    {M::kHeadless,
     "Headless (no window, no audio device; emulated time, as fast as possible):", nullptr},
    {M::kEither, "Window and headless:",
     "No two outputs may name the same file. A file name that starts with -- is given as "
     "./--name. A run taking more than a second shows its progress on stderr, if a terminal. "
     "Each option is given at most once, its value after a blank or an = (--scale=3)."},
    {M::kGeneral, nullptr,
     "Exit codes: 0 after the credits, 255 after Ctrl+Break or a closed window, 1 on a start-up "
     "error or a failed output, 2 on a bad option or a content pack with a problem, 3 when a "
     "headless run times out. SIGINT, "
     "SIGTERM and SIGHUP end the run as a closed window does."},
};

// Line width of the help text, and the column, counted from 0, where an option's description
// starts.
constexpr std::size_t kWidth = 80, kColumn = 21;

// Appends text as lines of at most kWidth, each but the first starting at
// `indent`; the first continues what `out` ends in.
void Wrap(std::string& out, std::string_view text, std::size_t indent) {
  // Without a line end in out, rfind gives npos and npos + 1 is 0, so the column is the whole
  // length. After "\n  " it is 2.
  std::size_t column = out.size() - (out.rfind('\n') + 1);
  bool first = true;
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    const std::string_view word = text.substr(0, blank);
    text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    // The 1 is the blank before the word: at column 74 a word of 5 letters ends at 80 and stays,
    // one of 6 moves to the next line. A word is never split, so one longer than the room on a
    // fresh line runs past kWidth.
    if (!first && column + 1 + word.size() > kWidth) {
      out += '\n' + std::string(indent, ' ');
      column = indent;
    } else if (!first) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    first = false;
  }
  // Ends the line even for an empty text; Usage counts on out ending in a line end when it starts
  // the next row.
  out += '\n';
}

}  // namespace

std::span<const OptionRow> OptionTable() {
  return kTable;
}

// Names match exactly, in case too. The pointer is into the static table, so it stays valid, and
// equal pointers mean the same option; ParseOptions finds repeats that way.
const OptionRow* FindOption(std::string_view name) {
  for (const Row& row : kTable) {
    if (name == row.name) return &row;
  }
  return nullptr;
}

std::string Usage() {
  std::string out =
      "usage: bbsintro [options]\n"
      "Plays the intro in a window; a key leaves each scene, Ctrl+Break quits.\n";
  for (const Section& section : kSections) {
    out += '\n';
    if (section.heading) out += std::string(section.heading) + '\n';
    for (const Row& row : kTable) {
      if (row.mode != section.mode) continue;
      std::string left = std::string("  ") + row.name;
      if (row.value) left += std::string(" ") + row.value;
      out += left;
      // Leaves at least two blanks before the description: "  --scale N" is 11 long and gets 10
      // blanks, while "  --pace exact|display" is 22 long, so its description starts on the next
      // line.
      if (left.size() + 1 < kColumn) {
        out += std::string(kColumn - left.size(), ' ');
      } else {
        out += '\n' + std::string(kColumn, ' ');
      }
      Wrap(out, row.help, kColumn);
    }
    if (section.after) {
      // Wrap has just ended a line, so this line end makes an empty one; the two blanks match the
      // indent of the lines that follow.
      out += "\n  ";
      Wrap(out, section.after, 2);
    }
  }
  return out;
}

}  // namespace host

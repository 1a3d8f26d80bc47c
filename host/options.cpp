/*
 * Turns the command line into an Options value or a one-line error, and holds the usage text. One
 * pass over the arguments stores values and notes which families of options were used; checks that
 * span several options wait until the pass is over, so they hold in whatever order the options
 * come. The video quality and the key script stay text until then, because their meaning depends
 * on the video format and the frame clock, which may be given later.
 */
#include "host/options.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "host/key_script.h"

namespace host {

// The ranges and defaults in here are plain text, so a limit changed in the parser has to be
// changed here too.
const char kUsage[] =
    "usage: bbsintro [options]\n"
    "Plays the intro in a window; press a key to leave each scene, Ctrl+Break to quit.\n"
    "\n"
    "Window:\n"
    "  --scale N          window size as N times 320 x 240 (default: fit the screen)\n"
    "  --fullscreen       start in full screen (Alt+Enter toggles)\n"
    "  --pace exact|display\n"
    "                     exact (default): the show's frames at the VGA's 70.086 Hz;\n"
    "                     display: one show frame for each refresh of the display, so\n"
    "                     its scrolling is smooth at any refresh rate (the motion runs\n"
    "                     at the display's rate; pauses, fades and music keep time)\n"
    "  --frame-stats      at the end, tell on stderr how the show's frames fared: taken\n"
    "                     late or skipped by the show, replaced before the window\n"
    "                     drew them\n"
    "  --volume N         the sound's volume from 0 to 100 (default 100)\n"
    "  --exit-at-end      close the window when the show ends; by default its last\n"
    "                     screen stays until a key, a click or a close\n"
    "  --loop             play the show again and again, each time from the start,\n"
    "                     until the window is closed\n"
    "  Keys: Alt+Enter full screen; F12 saves the frame as bbsintro-DATE-TIME.png\n"
    "  here; Alt+P or Pause pauses and resumes; Alt+M mutes; Alt+Up and Alt+Down\n"
    "  turn the volume up and down. None of them reaches the show.\n"
    "\n"
    "Headless (no window, no audio device; emulated time, as fast as possible):\n"
    "  --headless         run without a window\n"
    "  --keys SCRIPT      keys to press: TIME:KEY items separated by commas or lines;\n"
    "                     TIME as seconds (12.5s) or a display frame (f900) from\n"
    "                     program start; KEY one of space, enter, esc, a-z, 0-9,\n"
    "                     f1-f12, up, down, left, right, ctrl-break, in any case;\n"
    "                     # starts a comment; --keys @FILE reads the script from FILE\n"
    "  --png DIR          write every display frame as DIR/000001.png, ... in order;\n"
    "                     a DIR that already holds frames is refused\n"
    "  --overwrite        with --png: remove the frames already in DIR first\n"
    "  --wav FILE         write the sound as FILE: 16-bit mono PCM at 48 kHz, from\n"
    "                     program start to its end\n"
    "  --video FILE       write the run as a video through the ffmpeg command, each\n"
    "                     mode sharply scaled to 4:3; FILE.mp4 or FILE.mkv: H.264 and\n"
    "                     AAC, FILE.webm: VP9 and Opus\n"
    "  --video-size WxH   the video's size, any 4:3 with even sides (default 1440x1080)\n"
    "  --video-quality N  the encoder's constant rate factor, smaller is better: 0-51\n"
    "                     for H.264 (default 27), 0-63 for VP9 (default 56)\n"
    "  --video-rate 60    run the show on a 60 Hz display, one frame each refresh as\n"
    "                     the window's --pace display does, for sites that take at\n"
    "                     most 60 frames a second (any whole rate from 50 to 240;\n"
    "                     default vga: the VGA's own 70.086); every output follows\n"
    "  --dro FILE         write every register write to the sound card, with its time,\n"
    "                     as a DOSBox Raw OPL capture (version 2.0)\n"
    "  --max-seconds N    give up after N emulated seconds (default 600), exit code 3\n"
    "\n"
    "Window and headless:\n"
    "  --shots native|4:3|WxH\n"
    "                     the size of F12's and --png's pictures: native (default)\n"
    "                     keeps each mode's own, 320 x 200 or 720 x 400; 4:3 scales\n"
    "                     every mode sharply to 1280 x 960, WxH to that 4:3 size\n"
    "\n"
    "  No two outputs may name the same file. A file name that starts with -- is\n"
    "  given as ./--name. A run taking more than a second shows its progress on\n"
    "  stderr, if a terminal.\n"
    "\n"
    "  --help             this text\n"
    "  --version          the program's version\n"
    "\n"
    "Exit codes: 0 after the credits, 255 after Ctrl+Break or a closed window,\n"
    "1 on a start-up error or a failed output, 2 on a bad option, 3 when a headless\n"
    "run times out. SIGINT and SIGTERM end the run as a closed window does.\n";

namespace {

// Plain decimals only: "1e3" and "10s" leave characters over and fail the end test. from_chars
// does accept "inf" and "nan", which isfinite then turns away.
bool ParseNumber(const std::string& text, double& value) {
  auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// The whole text must be a number, without a leading plus or blanks. For "12x" value is set to 12
// although the result is false, so callers must not use it after a failure.
bool ParseInt(std::string_view text, int& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// WxH at 4:3.
bool Parse43Size(const std::string& text, int& width, int& height) {
  const std::size_t x = text.find_first_of("xX");
  // 1440x1080 passes because 1440 * 3 and 1080 * 4 are both 4320. At this ratio the width limits
  // 160 and 3840 go with heights of 120 and 2880, the figures the error messages give.
  return x != std::string::npos && ParseInt(std::string_view(text).substr(0, x), width) &&
         ParseInt(std::string_view(text).substr(x + 1), height) && width * 3 == height * 4 &&
         width >= 160 && width <= 3840;
}

// WxH, 4:3, both even for the encoders' 4:2:0 colour.
bool ParseVideoSize(const std::string& text, int& width, int& height) {
  // The ratio alone does not make the height even: 164x123 is 4:3 and good enough for a picture,
  // but is refused here.
  return Parse43Size(text, width, height) && width % 2 == 0 && height % 2 == 0;
}

}  // namespace

// Expects the arguments without the program's name. The first error returns at once, and when an
// option is repeated its last value stands.
std::variant<Options, std::string> ParseOptions(const std::vector<std::string>& args) {
  Options options;
  // These record that an option of a family was given, which a stored value equal to its default
  // could not show. --shots, --help and --version set none of them, since they go with both the
  // window and headless runs.
  bool window_option = false, headless_option = false, video_option = false;
  // Kept apart from the script's text, because an empty file given with @FILE also leaves that
  // text empty and still has to be refused by the parser.
  bool keys_given = false;
  std::string key_script, video_quality;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string v;
    // The option's value into v; an error naming what it needs if there is none.
    auto value = [&](const char* what) -> std::string {
      if (i + 1 >= args.size()) return arg + " needs " + what;
      // Moves the loop on as well, so the value is not read as an option next. Only a double dash
      // is refused below; "--scale -1" gets through to the range check and its clearer message.
      v = args[++i];
      // A value forgotten, and the next option taken for it.
      if (v.starts_with("--")) {
        return arg + " needs " + what + ", not the option '" + v +
               "' (a file name starting with -- can be given as ./" + v + ")";
      }
      // An empty path in Options means that the output is not wanted, so an empty file name would
      // silently drop it.
      if (v.empty()) return arg + " needs " + what;
      return {};
    };
    std::string error;
    if (arg == "--help" || arg == "-h") {
      // Only noted here. The rest of the line is still checked, so a wrong option after --help
      // gives an error instead of the help.
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--fullscreen") {
      options.fullscreen = window_option = true;
    } else if (arg == "--scale") {
      // An empty string from value() means success, with the text in v. The other options that
      // take a value use the same pattern.
      if (!(error = value("a number")).empty()) return error;
      if (!ParseInt(v, options.scale) || options.scale < 1 || options.scale > 16) {
        return "--scale: '" + v + "' is not a whole number from 1 to 16";
      }
      window_option = true;
    } else if (arg == "--keys") {
      if (!(error = value("a script")).empty()) return error;
      // The file is read now but parsed after the loop, once the frame clock is settled.
      if (!ReadKeyScript(v, key_script, error)) return "--keys: " + error;
      keys_given = headless_option = true;
    } else if (arg == "--png") {
      if (!(error = value("a directory")).empty()) return error;
      options.png_dir = v;
      headless_option = true;
    } else if (arg == "--overwrite") {
      options.overwrite = headless_option = true;
    } else if (arg == "--wav") {
      if (!(error = value("a file name")).empty()) return error;
      options.wav_path = v;
      headless_option = true;
    } else if (arg == "--video") {
      if (!(error = value("a file name")).empty()) return error;
      // The file name's ending alone picks the format, which later decides the range and default
      // of the quality.
      auto format = VideoFormatOf(v);
      if (!format) return "--video: '" + v + "' does not end in .mp4, .mkv or .webm";
      options.video_path = v;
      options.video_format = *format;
      headless_option = true;
    } else if (arg == "--video-size") {
      if (!(error = value("a size, WxH")).empty()) return error;
      if (!ParseVideoSize(v, options.video_width, options.video_height)) {
        return "--video-size: '" + v +
               "' is not a 4:3 size WxH with even sides from 160x120 to 3840x2880";
      }
      video_option = true;
    } else if (arg == "--video-quality") {
      if (!(error = value("a number")).empty()) return error;
      // Not checked yet: 60 is fine for VP9 but too high for H.264, and --video may still follow.
      video_quality = v;
      video_option = true;
    } else if (arg == "--video-rate") {
      if (!(error = value("a rate")).empty()) return error;
      int hertz = 0;
      if (v == "vga") {
        // Assigned even though it is the default, so that it undoes an earlier --video-rate on the
        // same line.
        options.frames = FrameClock();
      } else if (ParseInt(v, hertz) && hertz >= FrameClock::kSlowest && hertz <= 240) {
        options.frames = FrameClock(hertz);
      } else {
        return "--video-rate: '" + v + "' is neither vga nor a whole number of hertz from " +
               std::to_string(FrameClock::kSlowest) + " to 240";
      }
      video_option = true;
    } else if (arg == "--dro") {
      if (!(error = value("a file name")).empty()) return error;
      options.dro_path = v;
      headless_option = true;
    } else if (arg == "--frame-stats") {
      options.frame_stats = window_option = true;
    } else if (arg == "--pace") {
      if (!(error = value("exact or display")).empty()) return error;
      if (v != "exact" && v != "display") return "--pace: '" + v + "' is neither exact nor display";
      options.pace_display = v == "display";
      window_option = true;
    } else if (arg == "--volume") {
      if (!(error = value("a number")).empty()) return error;
      if (!ParseInt(v, options.volume) || options.volume < 0 || options.volume > 100) {
        return "--volume: '" + v + "' is not a whole number from 0 to 100";
      }
      window_option = true;
    } else if (arg == "--exit-at-end") {
      options.exit_at_end = window_option = true;
    } else if (arg == "--loop") {
      options.loop = window_option = true;
    } else if (arg == "--shots") {
      if (!(error = value("native, 4:3 or a 4:3 size WxH")).empty()) return error;
      if (v == "native") {
        // A size of zero is what ShotSize::native() takes as each mode's own size.
        options.shot_width = options.shot_height = 0;
      } else if (v == "4:3") {
        options.shot_width = 1280, options.shot_height = 960;
      } else if (!Parse43Size(v, options.shot_width, options.shot_height)) {
        return "--shots: '" + v +
               "' is neither native, 4:3 nor a 4:3 size WxH from 160x120 to 3840x2880";
      }
    } else if (arg == "--max-seconds") {
      if (!(error = value("a number")).empty()) return error;
      // Fractions are allowed, so 0.5 is a valid limit. The upper bound equals the longest time a
      // key script accepts; if one changes, so should the other.
      if (!ParseNumber(v, options.max_seconds) || options.max_seconds <= 0 ||
          options.max_seconds > 864000) {
        return "--max-seconds: '" + v +
               "' is not a number of seconds above 0 and at most 864000 (ten days)";
      }
      headless_option = true;
    } else {
      return "unknown option '" + arg + "' (try --help)";
    }
  }
  // Asked before the test for --headless, so --video-size alone is told that it lacks --video, the
  // more specific complaint.
  if (video_option && options.video_path.empty()) {
    return "--video-size, --video-quality and --video-rate need --video";
  }
  if (options.overwrite && options.png_dir.empty()) return "--overwrite is for --png";
  // Checked after the loop because --headless may stand behind the options that need it.
  if ((headless_option || video_option) && !options.headless) {
    return "--keys, --png, --overwrite, --wav, --video, --dro and --max-seconds need --headless";
  }
  // The reverse case: these options would have no effect without a window, so they are refused
  // rather than ignored.
  if (window_option && options.headless) {
    return "--scale, --fullscreen, --pace, --frame-stats, --volume, --exit-at-end and --loop are "
           "for the window";
  }
  if (options.loop && options.exit_at_end)
    return "--loop never ends, so --exit-at-end cannot go with it";
  const int max_quality = MaxVideoQuality(options.video_format);
  // The default goes in first and stays if no quality was given. This also runs without --video,
  // using the format Options starts with.
  options.video_quality = DefaultVideoQuality(options.video_format);
  // The order of the tests matters: ParseInt replaces the default, and the range tests then read
  // the new number. For an .mp4 file, 52 is refused because H.264 ends at 51.
  if (!video_quality.empty() &&
      (!ParseInt(video_quality, options.video_quality) || options.video_quality < 0 ||
       options.video_quality > max_quality)) {
    return "--video-quality: '" + video_quality + "' is not a whole number from 0 to " +
           std::to_string(max_quality) + " for " +
           (options.video_format == VideoFormat::kWebm ? "VP9" : "H.264");
  }
  // Frame times follow the run's clock, which may come after the script.
  if (keys_given) {
    // The clock changes what a frame time means: f900 is about 15 s into the run at 60 Hz, but
    // about 12.8 s at the VGA's 70.086.
    auto keys = ParseKeyScript(key_script, options.frames);
    if (auto* e = std::get_if<std::string>(&keys)) return "--keys: " + *e;
    // The first alternative is the list of keys; the error alternative has already returned.
    options.keys = std::get<0>(std::move(keys));
  }
  return options;
}

}  // namespace host

#include "host/options.h"

#include <charconv>
#include <cmath>

#include "host/key_script.h"

namespace host {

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
    "  Keys: Alt+Enter full screen, F12 saves the frame as bbsintro-DATE-TIME.png\n"
    "  here; neither reaches the show.\n"
    "\n"
    "Headless (no window, no audio device; emulated time, as fast as possible):\n"
    "  --headless         run without a window\n"
    "  --keys SCRIPT      keys to press: comma-separated TIME:KEY, TIME as seconds (12.5s)\n"
    "                     or a display frame (f900) from program start; KEY one of space,\n"
    "                     enter, esc, a-z, 0-9, f1-f12, up, down, left, right, ctrl-break\n"
    "  --png DIR          write every display frame as DIR/000001.png, ...\n"
    "  --wav FILE         write the sound as FILE: 16-bit mono PCM at 48 kHz, from\n"
    "                     program start to its end\n"
    "  --video FILE       write the run as an MP4 (H.264 and AAC) through the ffmpeg\n"
    "                     command: 1440 x 1080 at the show's 70.086 frames a second\n"
    "  --dro FILE         write every register write to the sound card, with its time,\n"
    "                     as a DOSBox Raw OPL capture (version 2.0)\n"
    "  --max-seconds N    give up after N emulated seconds (default 600), exit code 3\n"
    "  A run taking more than a second shows its progress on stderr, if a terminal.\n"
    "\n"
    "  --help             this text\n"
    "  --version          the program's version\n"
    "\n"
    "Exit codes: 0 after the credits, 255 after Ctrl+Break or a closed window,\n"
    "1 on a start-up error or a failed output, 2 on a bad option, 3 when a headless\n"
    "run times out. SIGINT and SIGTERM end the run as a closed window does.\n";

namespace {

bool ParseNumber(const std::string& text, double& value) {
  auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  return error == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

bool ParseInt(const std::string& text, int& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::variant<Options, std::string> ParseOptions(const std::vector<std::string>& args) {
  Options options;
  bool window_option = false, headless_option = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--fullscreen") {
      options.fullscreen = window_option = true;
    } else if (arg == "--scale") {
      if (!value(v)) return "--scale needs a number";
      if (!ParseInt(v, options.scale) || options.scale < 1 || options.scale > 16) {
        return "--scale: '" + v + "' is not a whole number from 1 to 16";
      }
      window_option = true;
    } else if (arg == "--keys") {
      if (!value(v)) return "--keys needs a script";
      auto keys = ParseKeyScript(v);
      if (auto* error = std::get_if<std::string>(&keys)) return "--keys: " + *error;
      options.keys = std::get<0>(std::move(keys));
      headless_option = true;
    } else if (arg == "--png") {
      if (!value(v) || v.empty()) return "--png needs a directory";
      options.png_dir = v;
      headless_option = true;
    } else if (arg == "--wav") {
      if (!value(v) || v.empty()) return "--wav needs a file name";
      options.wav_path = v;
      headless_option = true;
    } else if (arg == "--video") {
      if (!value(v) || v.empty()) return "--video needs a file name";
      options.video_path = v;
      headless_option = true;
    } else if (arg == "--dro") {
      if (!value(v) || v.empty()) return "--dro needs a file name";
      options.dro_path = v;
      headless_option = true;
    } else if (arg == "--frame-stats") {
      options.frame_stats = window_option = true;
    } else if (arg == "--pace") {
      if (!value(v)) return "--pace needs exact or display";
      if (v != "exact" && v != "display") return "--pace: '" + v + "' is neither exact nor display";
      options.pace_display = v == "display";
      window_option = true;
    } else if (arg == "--max-seconds") {
      if (!value(v)) return "--max-seconds needs a number";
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
  if (headless_option && !options.headless)
    return "--keys, --png, --wav, --video, --dro and --max-seconds need --headless";
  if (window_option && options.headless) {
    return "--scale, --fullscreen, --pace and --frame-stats are for the window";
  }
  return options;
}

}  // namespace host

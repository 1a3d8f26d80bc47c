#pragma once

#include <string>
#include <vector>

#include "host/shared/frame_clock.h"
#include "host/shared/result.h"
#include "host/video_format.h"
#include "machine/hardware/pc.h"

namespace host {

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  // A content pack to play, or to check and list.
  std::string content;
  std::string check_content;
  // Headless.
  std::vector<machine::ScheduledKey> keys;
  std::string png_dir;
  bool overwrite = false;  // old frames in png_dir are removed first
  std::string wav_path;
  std::string video_path;
  std::string dro_path;
  double max_seconds = 600;
  // The run's display frames, and the video's.
  FrameClock frames;
  VideoFormat video_format = VideoFormat::kMp4;
  int video_width = 1440, video_height = 1080;
  int video_quality = 0;
  bool video_levelled = true;  // the video's sound levelled for sites
  // Pictures saved by F12 and --png: 0 x 0 keeps each mode's own size, else
  // every mode is sharply scaled to this 4:3 size.
  int shot_width = 0, shot_height = 0;
  // Window.
  int scale = 0;  // 0: fit the desktop
  bool fullscreen = false;
  // Emulated frames follow the display's refreshes rather than 70.086 Hz.
  bool pace_display = false;
  bool frame_stats = false;
  // After the show the window stays on its last screen until a key, a click
  // or a close, unless it is to close at once or play the show again.
  bool exit_at_end = false;
  bool loop = false;
  int volume = 100;  // 0..100
};

// Parses the command line, by the options' table; fails with one line naming
// what is wrong.
Result<Options> ParseOptions(const std::vector<std::string>& args);

}  // namespace host

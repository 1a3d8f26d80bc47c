#pragma once

#include <string>
#include <variant>
#include <vector>

#include "host/frame_clock.h"
#include "host/video_format.h"
#include "machine/pc.h"

namespace host {

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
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
  // Window.
  int scale = 0;  // 0: fit the desktop
  bool fullscreen = false;
  // Emulated frames follow the display's refreshes rather than 70.086 Hz.
  bool pace_display = false;
  bool frame_stats = false;
};

// Parses the command line; an error is one line naming what is wrong.
std::variant<Options, std::string> ParseOptions(const std::vector<std::string>& args);

extern const char kUsage[];

}  // namespace host

/*
 * Picks a video format and its quality numbers from a file name, and fits a 4:3 picture into a
 * frame with plain integer arithmetic.
 */
#include "host/video_format.h"

#include <algorithm>

namespace host {

std::optional<VideoFormat> VideoFormatOf(const std::string& path) {
  // Looking for '/' as well keeps a dot in a directory's name from passing as an extension:
  // "out.mp4/clip" stops at the slash and gives nullopt.
  const std::size_t dot = path.find_last_of("./");
  if (dot == std::string::npos || path[dot] != '.') return std::nullopt;
  std::string extension = path.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (extension == "mp4") return VideoFormat::kMp4;
  if (extension == "mkv") return VideoFormat::kMkv;
  if (extension == "webm") return VideoFormat::kWebm;
  return std::nullopt;
}

PictureArea VideoPictureArea(int width, int height) {
  const auto even = [](int n) { return n & ~1; };
  // Compares the shapes without dividing. For 1920x1080, 5760 >= 4320 makes the picture 1440 wide,
  // with its left edge at 240.
  if (width * 3 >= height * 4) {
    const int picture = even(height * 4 / 3);
    return {even((width - picture) / 2), 0, picture, height};
  }
  const int picture = even(width * 3 / 4);
  return {0, even((height - picture) / 2), width, picture};
}

int MaxVideoQuality(VideoFormat format) {
  return format == VideoFormat::kWebm ? 63 : 51;
}

int DefaultVideoQuality(VideoFormat format) {
  return format == VideoFormat::kWebm ? 56 : 27;
}

}  // namespace host

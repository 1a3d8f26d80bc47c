#pragma once

#include <optional>
#include <string>

namespace host {

// What a video file holds, chosen by its name's extension: .mp4 and .mkv
// H.264 with AAC, .webm VP9 with Opus.
enum class VideoFormat { kMp4, kMkv, kWebm };

std::optional<VideoFormat> VideoFormatOf(const std::string& path);

// The encoder's constant rate factor: 0 is lossless (H.264) or nearly so
// (VP9), larger numbers give smaller files.
int MaxVideoQuality(VideoFormat format);
int DefaultVideoQuality(VideoFormat format);

// Where the 4:3 picture goes in a video frame of another shape (16:9 for
// sites): as large as fits, centred between black bars, at even places and
// sizes so that no 4:2:0 colour sample mixes bar and picture.
struct PictureArea {
  int x, y, width, height;
  bool operator==(const PictureArea&) const = default;
};
PictureArea VideoPictureArea(int width, int height);

}  // namespace host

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

}  // namespace host

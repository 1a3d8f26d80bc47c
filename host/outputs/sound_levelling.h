#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/shared/result.h"
#include "host/video_format.h"

namespace host {

// Sites level what they play to about -14 LUFS and turn down anything
// louder; the card's output is far quieter (about -27 LUFS), so it is
// levelled for them. The true peak stays at most -1 dBTP after the lossy
// encoder, which overshoots the peaks it was given: the result is measured,
// and encoded again lower where it went over.
constexpr double kLevelledLoudness = -14.0, kHighestTruePeak = -1.0;

// The encoder options for a video's sound.
std::vector<std::string> SoundCodec(VideoFormat format);

class PipedCommand;
// Told of each ffmpeg as it starts, and of null when it has ended; false if
// the run is being stopped, and the command is not to run.
using RunningCommand = std::function<bool(PipedCommand*)>;

// Writes `to` from `from`, a NUT file of the finished video with its sound as
// PCM: the pictures copied, the sound levelled and encoded.
Result<> LevelVideoSound(const std::string& from, const std::string& to, VideoFormat format,
                         const RunningCommand& running);

// Loudness as ffmpeg's ebur128 filter sums it up at the end of what it
// said; NaN for what it does not say.
struct Loudness {
  double integrated, true_peak;
};
Loudness ParseLoudness(const std::string& said);

}  // namespace host

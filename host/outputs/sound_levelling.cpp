/*
 * Brings a video's sound to a target loudness while holding its true peak under a limit, by
 * running ffmpeg as a child process and reading numbers from its standard error. LevelVideoSound
 * measures the source, encodes it to the destination, then measures that result, lowering the peak
 * target and encoding again if the encoder overshot. Each run goes through Ffmpeg, which shows the
 * live command to the caller's callback so that it can be stopped. The picture is copied, not
 * encoded again.
 */
#include "host/outputs/sound_levelling.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "host/outputs/piped_command.h"

namespace host {
namespace {

// Runs ffmpeg to its end; what it said.
Result<std::string> Ffmpeg(const std::vector<std::string>& options, const RunningCommand& running) {
  std::vector<std::string> argv = {"ffmpeg", "-hide_banner", "-nostdin", "-nostats"};
  argv.insert(argv.end(), options.begin(), options.end());
  auto ffmpeg = PipedCommand::Start(argv, {});
  if (!ffmpeg) return ffmpeg.failure();
  // The callback may refuse to go on; returning then destroys the command, which kills the child.
  if (!running(ffmpeg->get())) return Failure{"stopped"};
  const int status = (*ffmpeg)->Wait();
  // Withdraws the pointer before the command object is destroyed at the end of this function.
  running(nullptr);
  std::string said = (*ffmpeg)->Errors();
  if (status == 0) return said;
  // Finds the start of the last line, skipping its own newline: in "a\nb\n" the search starts at
  // index 2, finds the newline at 1 and leaves "b\n", trimmed below.
  const std::size_t last = said.find_last_of('\n', said.size() > 1 ? said.size() - 2 : 0);
  std::string error = "levelling the video's sound, ffmpeg failed: " +
                      (last == std::string::npos ? said : said.substr(last + 1));
  while (!error.empty() && error.back() == '\n') error.pop_back();
  return Failure{error};
}

// The number after `label` in what ffmpeg said, after `after`.
double NumberAfter(const std::string& said, const std::string& after, const std::string& label) {
  // The last occurrence of `after` counts, then the first label beyond it.
  const std::size_t section = said.rfind(after);
  if (section == std::string::npos) return NAN;
  const std::size_t at = said.find(label, section);
  if (at == std::string::npos) return NAN;
  const char* start = said.c_str() + at + label.size();
  while (*start == ' ' || *start == '"' || *start == ':') ++start;
  char* end = nullptr;
  // From `"input_i" : "-23.10"` the loop above skips to the minus sign, giving -23.1. strtod also
  // reads "-inf", so callers must check that the value is finite.
  const double value = std::strtod(start, &end);
  return end == start ? NAN : value;
}

std::string Fixed(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

}  // namespace

std::vector<std::string> SoundCodec(VideoFormat format) {
  // Rates at which the encoders' overshoot of the peaks stays small.
  if (format == VideoFormat::kWebm) return {"-c:a", "libopus", "-b:a", "128k"};
  return {"-c:a", "aac", "-b:a", "192k"};
}

Loudness ParseLoudness(const std::string& said) {
  return {NumberAfter(said, "Integrated loudness:", "I:"),
          NumberAfter(said, "True peak:", "Peak:")};
}

Result<> LevelVideoSound(const std::string& from, const std::string& to, VideoFormat format,
                         const RunningCommand& running) {
  // The prefix makes ffmpeg take the rest as a file path, even if it contains a colon.
  const std::string input = "file:" + from;
  // The first of loudnorm's two passes: what the sound is.
  const double loudness_target = kLevelledLoudness;
  // Starts below the limit to leave room for the encoder's overshoot; norm holds it by reference,
  // so each attempt uses the current value.
  double peak_target = kHighestTruePeak - 1.0;
  // Above 15 kHz the card's square edges mostly make the peaks the encoders
  // overshoot; loudnorm then needs to limit them less.
  const auto norm = [&] {
    return "lowpass=f=15000,lowpass=f=15000,loudnorm=I=" + Fixed(loudness_target) +
           ":TP=" + Fixed(peak_target) + ":LRA=11";
  };
  const Result<std::string> measuring =
      Ffmpeg({"-loglevel", "info", "-i", input, "-map", "0:a", "-af", norm() + ":print_format=json",
              "-f", "null", "-"},
             running);
  if (!measuring) return measuring.failure();
  const std::string& said = *measuring;
  // The order matters: the filter below picks these by index.
  const double measured[] = {
      NumberAfter(said, "{", "\"input_i\""), NumberAfter(said, "{", "\"input_tp\""),
      NumberAfter(said, "{", "\"input_lra\""), NumberAfter(said, "{", "\"input_thresh\""),
      NumberAfter(said, "{", "\"target_offset\"")};
  // Silence, or next to it, has no loudness to level.
  bool silent = false;
  // A number that is missing from the output counts as silence too.
  for (double m : measured) silent = silent || !std::isfinite(m);
  silent = silent || measured[0] < -70;

  std::vector<std::string> container;
  if (format == VideoFormat::kMp4) {
    // Moves the index to the front of the file, so playback can start before all of it has
    // arrived.
    container = {"-movflags", "+faststart", "-f", "mp4"};
  } else {
    container = {"-f", format == VideoFormat::kWebm ? "webm" : "matroska"};
  }
  constexpr int kAttempts = 4;
  // Each attempt encodes from the source again and overwrites `to`, so encoding losses do not add
  // up.
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    // The last one well below the peak, where neither encoder went over.
    if (attempt == kAttempts - 1) peak_target = std::min(peak_target, kHighestTruePeak - 2.0);
    // Passes the sound through unchanged; a silent video is still encoded into the requested
    // format.
    std::string filter = "anull";
    if (!silent) {
      // With the first pass's measurements loudnorm can apply one constant gain, and falls back to
      // dynamic levelling where that would break its targets.
      filter = norm() + ":measured_I=" + Fixed(measured[0]) + ":measured_TP=" + Fixed(measured[1]) +
               ":measured_LRA=" + Fixed(measured[2]) + ":measured_thresh=" + Fixed(measured[3]) +
               ":offset=" + Fixed(measured[4]) + ":linear=true";
    }
    // The rate is set explicitly because loudnorm's dynamic mode puts out 192 kHz.
    std::vector<std::string> encode = {"-loglevel", "error", "-y",   "-i",  input,
                                       "-map",      "0:v",   "-map", "0:a", "-c:v",
                                       "copy",      "-af",   filter, "-ar", "48000"};
    const std::vector<std::string> codec = SoundCodec(format);
    encode.insert(encode.end(), codec.begin(), codec.end());
    encode.insert(encode.end(), container.begin(), container.end());
    encode.push_back("file:" + to);
    if (const Result<std::string> encoded = Ffmpeg(encode, running); !encoded) {
      return encoded.failure();
    }
    if (silent) return {};
    // What a viewer gets, after the encoder.
    const Result<std::string> checked =
        Ffmpeg({"-loglevel", "info", "-i", "file:" + to, "-map", "0:a", "-af", "ebur128=peak=true",
                "-f", "null", "-"},
               running);
    if (!checked) return checked.failure();
    const Loudness got = ParseLoudness(*checked);
    if (!std::isfinite(got.true_peak)) {
      return Failure{"levelling the video's sound: ffmpeg gave no peak"};
    }
    if (got.true_peak <= kHighestTruePeak) return {};
    // Lowers the target by the overshoot plus a margin: a first result 0.5 dB over the limit moves
    // it by 0.7, from 1.0 to 1.7 below the limit.
    peak_target -= got.true_peak - kHighestTruePeak + 0.2;
  }
  // The last attempt's output is still at `to` when this is returned.
  return Failure{"levelling the video's sound: its peaks stay above " + Fixed(kHighestTruePeak) +
                 " dBTP"};
}

}  // namespace host

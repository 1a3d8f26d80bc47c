#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "host/outputs/atomic_file.h"
#include "host/outputs/piped_command.h"
#include "host/shared/frame_clock.h"
#include "host/shared/result.h"
#include "host/video_format.h"
#include "machine/hardware/opl_sound_card.h"
#include "machine/hardware/pc.h"

namespace host {

// What a video is made as.
struct VideoSettings {
  VideoFormat format = VideoFormat::kMp4;
  int width = 1440, height = 1080;  // even; the picture 4:3 within
  int quality = DefaultVideoQuality(VideoFormat::kMp4);
  FrameClock frames;     // the run's display frames
  bool levelled = true;  // the sound levelled for sites, or the card's own
};

// Encodes a run as a video file through the ffmpeg command: one picture for
// every display frame, each mode sharply scaled to the 4:3 frame, and the
// sound card's output in step with it. The file appears under its name only
// once complete.
//
// The pictures go to ffmpeg as the encoder takes them, Y'CbCr 4:2:0, and
// only the rows a frame changed are scaled and converted again.
//
// ffmpeg reads the two streams from two pipes in an order of its own, so
// each is written by a thread of its own, and the show may run up to a
// second ahead of the picture: the sound ffmpeg waits for is always made.
class VideoEncoder final : public machine::FrameSink, public machine::SampleSink {
 public:
  // Starts ffmpeg; fails if that is impossible (no ffmpeg on PATH, the file
  // cannot be written).
  static Result<std::unique_ptr<VideoEncoder>> Start(const std::string& path,
                                                     const VideoSettings& settings);
  // Unless finished: ffmpeg stopped and the partial file removed.
  ~VideoEncoder() override;

  // Stops the encode from any thread (a stop signal): ffmpeg is killed, and
  // Finish then fails.
  void Cancel();

  // Called once, on the show's thread, when ffmpeg stops taking data, so the
  // run can end early.
  void OnFailure(std::function<void()> failed) { on_failure_ = std::move(failed); }
  bool failed() const { return failed_; }

  void OnFrame(const machine::Frame& frame) override;
  void OnSamples(std::span<const std::int16_t> samples) override;

  // Shows the last frame given for `seconds` more, before Finish.
  void Hold(double seconds);
  // Where the picture ends: after the last frame given, or held.
  machine::Nanos PictureEnd() const;
  // Ends the sound where the picture ends (cut, or made up with silence),
  // waits for ffmpeg and puts the file in place.
  Result<> Finish();

 private:
  VideoEncoder(std::unique_ptr<AtomicFile> file, std::unique_ptr<AtomicFile> unlevelled,
               const VideoSettings& settings, std::unique_ptr<PipedCommand> ffmpeg);
  bool Running(PipedCommand* command);
  void WritePictures();
  void WriteSound();
  void Stop();

  std::unique_ptr<AtomicFile> file_;
  std::unique_ptr<AtomicFile> unlevelled_;  // the first pass, when the sound is levelled
  VideoSettings settings_;
  std::unique_ptr<PipedCommand> ffmpeg_;
  std::function<void()> on_failure_;
  std::atomic<bool> failed_{false};  // ffmpeg stopped taking data
  bool failure_told_ = false;
  bool finished_ = false;
  std::int64_t last_frame_ = 0;  // the number of the last frame given, or held
  std::int64_t held_until_ = 0;  // the last frame's picture is written up to here

  std::mutex running_mutex_;
  PipedCommand* running_ = nullptr;  // the ffmpeg now at work, for Cancel
  bool cancelled_ = false;

  std::mutex mutex_;
  std::condition_variable changed_;
  bool ending_ = false;
  std::deque<std::unique_ptr<machine::Frame>> frames_, spare_;
  bool picture_busy_ = false;
  std::deque<std::vector<std::int16_t>> sound_;
  std::int64_t samples_ = 0;  // given so far
  std::thread picture_writer_, sound_writer_;
};

}  // namespace host

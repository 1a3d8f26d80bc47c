#include "host/outputs/video_encoder.h"

#include <cerrno>
#include <cmath>
#include <csignal>

#include "host/display/frame_renderer.h"
#include "host/display/sharp_scaler.h"
#include "host/outputs/sound_levelling.h"
#include "host/outputs/yuv_picture.h"

namespace host {
namespace {

// The child's descriptors the two streams arrive on.
constexpr int kPictureInput = 3, kSoundInput = 4;
constexpr std::size_t kPicture = 0, kSound = 1;
// About a second of frames, 64 KiB each.
constexpr std::size_t kMaxQueuedFrames = 70;

// The rate as ffmpeg takes it; the VGA's is 25.175 MHz / (800 x 449).
std::string FrameRate(const FrameClock& frames) {
  return frames.hertz() ? std::to_string(frames.hertz()) : "125875/1796";
}

// With the sound to be levelled, the first pass keeps it exact, as PCM, in
// a NUT file, whose time base keeps the VGA's frame rate.
std::vector<std::string> FfmpegCommand(const std::string& output, const VideoSettings& settings) {
  const std::string size = std::to_string(settings.width) + "x" + std::to_string(settings.height);
  const std::string rate = std::to_string(machine::OplSoundCard::kSampleRate);
  const std::string quality = std::to_string(settings.quality);
  std::vector<std::string> command = {
      "ffmpeg", "-hide_banner", "-nostdin", "-nostats", "-loglevel", "error", "-y",
      // Pictures as the encoders take them.
      "-f", "rawvideo", "-pix_fmt", "yuv420p", "-video_size", size, "-framerate",
      FrameRate(settings.frames), "-probesize", "32",
      // Pictures are megabytes: none held back beyond the one being read.
      "-thread_queue_size", "1", "-i", "pipe:" + std::to_string(kPictureInput),
      // The card's 16-bit mono samples.
      "-f", "s16le", "-ar", rate, "-ac", "1", "-probesize", "32", "-thread_queue_size", "1024",
      "-i", "pipe:" + std::to_string(kSoundInput),
      // Tagged so that players show the colours as they were converted.
      "-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709", "-color_range",
      "tv"};
  std::vector<std::string> codecs;
  if (settings.format == VideoFormat::kWebm) {
    // VP9's real-time mode: its good-quality modes take several times the
    // show's length at this size, for files a quarter smaller. It looks at
    // no frame ahead, so none is held for it (a third of ffmpeg's memory).
    codecs = {"-c:v", "libvpx-vp9", "-crf", quality, "-b:v", "0", "-deadline", "realtime"};
    codecs.insert(codecs.end(), {"-cpu-used", "8", "-lag-in-frames", "0", "-auto-alt-ref", "0",
                                 "-row-mt", "1", "-tile-columns", "2", "-threads", "4"});
  } else {
    // veryfast: a third of medium's work for a few per cent more bytes. Each
    // thread and each frame of look-ahead holds pictures of their own: a few
    // keep ffmpeg well under 300 MB at 1440 x 1080, and fewer threads also
    // compress better.
    codecs = {"-c:v", "libx264", "-preset",  "veryfast", "-tune",         "animation",
              "-crf", quality,   "-threads", "3",        "-rc-lookahead", "10"};
  }
  if (settings.levelled) {
    codecs.insert(codecs.end(), {"-c:a", "pcm_s16le", "-f", "nut"});
  } else {
    const std::vector<std::string> sound = SoundCodec(settings.format);
    codecs.insert(codecs.end(), sound.begin(), sound.end());
    if (settings.format == VideoFormat::kMp4) {
      codecs.insert(codecs.end(), {"-movflags", "+faststart", "-f", "mp4"});
    } else {
      codecs.insert(codecs.end(),
                    {"-f", settings.format == VideoFormat::kWebm ? "webm" : "matroska"});
    }
  }
  command.insert(command.end(), codecs.begin(), codecs.end());
  // As a file, whatever the name: "-x.mp4" would be an option, "pipe:a.mp4" a protocol.
  command.push_back("file:" + output);
  return command;
}

// The last line ffmpeg wrote, which names what went wrong.
std::string LastLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  const std::size_t start = text.find_last_of('\n');
  return start == std::string::npos ? text : text.substr(start + 1);
}

}  // namespace

Result<std::unique_ptr<VideoEncoder>> VideoEncoder::Start(const std::string& path,
                                                          const VideoSettings& settings) {
  Result<std::unique_ptr<AtomicFile>> created = AtomicFile::Create(path);
  if (!created) return created.failure();
  std::unique_ptr<AtomicFile> file = *std::move(created), unlevelled;
  if (settings.levelled) {
    created = AtomicFile::Create(path);
    if (!created) return created.failure();
    unlevelled = *std::move(created);
  }
  // Writes to an ffmpeg that has gone must fail, not end this process.
  std::signal(SIGPIPE, SIG_IGN);
  // Stopped at its first error: after a failed write ffmpeg reads neither
  // pipe to the end yet waits for both, while our writers wait for it.
  auto ffmpeg =
      PipedCommand::Start(FfmpegCommand((unlevelled ? unlevelled : file)->temporary(), settings),
                          {kPictureInput, kSoundInput}, true);
  if (!ffmpeg && ffmpeg.failure().system_error == ENOENT) {
    return Failure{"--video needs the ffmpeg command, and there is none on PATH"};
  }
  if (!ffmpeg) return ffmpeg.failure();
  return std::unique_ptr<VideoEncoder>(
      new VideoEncoder(std::move(file), std::move(unlevelled), settings, *std::move(ffmpeg)));
}

VideoEncoder::VideoEncoder(std::unique_ptr<AtomicFile> file, std::unique_ptr<AtomicFile> unlevelled,
                           const VideoSettings& settings, std::unique_ptr<PipedCommand> ffmpeg)
    : file_(std::move(file)),
      unlevelled_(std::move(unlevelled)),
      settings_(settings),
      ffmpeg_(std::move(ffmpeg)) {
  running_ = ffmpeg_.get();
  picture_writer_ = std::thread([this] { WritePictures(); });
  sound_writer_ = std::thread([this] { WriteSound(); });
}

VideoEncoder::~VideoEncoder() {
  {
    std::lock_guard lock(running_mutex_);
    running_ = nullptr;
  }
  if (!finished_) {
    ffmpeg_->Kill();
    Stop();
    // Gone before its file is.
    ffmpeg_.reset();
  }
}

void VideoEncoder::Cancel() {
  std::lock_guard lock(running_mutex_);
  cancelled_ = true;
  if (running_) running_->Kill();
}

bool VideoEncoder::Running(PipedCommand* command) {
  std::lock_guard lock(running_mutex_);
  running_ = cancelled_ ? nullptr : command;
  return !cancelled_;
}

void VideoEncoder::Stop() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  changed_.notify_all();
  if (picture_writer_.joinable()) picture_writer_.join();
  if (sound_writer_.joinable()) sound_writer_.join();
}

void VideoEncoder::OnFrame(const machine::Frame& frame) {
  if (failed_) {
    if (!failure_told_ && on_failure_) on_failure_();
    failure_told_ = true;
    return;
  }
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return frames_.size() < kMaxQueuedFrames || failed_; });
  std::unique_ptr<machine::Frame> copy;
  if (spare_.empty()) {
    copy = std::make_unique<machine::Frame>();
  } else {
    copy = std::move(spare_.front());
    spare_.pop_front();
  }
  *copy = frame;
  frames_.push_back(std::move(copy));
  last_frame_ = frame.number;
  changed_.notify_all();
}

void VideoEncoder::WritePictures() {
  const int width = settings_.width, height = settings_.height;
  const PictureArea area = VideoPictureArea(width, height);
  FrameRenderer renderer;
  SharpScaler scaler(PixelLayout{16, 8, 0, 0});
  std::vector<std::uint32_t> rgb(static_cast<std::size_t>(width) * height);
  std::uint32_t* const target = rgb.data() + static_cast<std::size_t>(area.y) * width + area.x;
  YuvPicture picture(width, height);
  // The bars, black once and for all.
  const SharpScaler::Band whole{0, height, 0, width};
  picture.Update(rgb.data(), {&whole, 1});
  std::int64_t written = 0;  // pictures so far; the next one shows frame number `written`
  auto write = [&] {
    const auto planes = picture.planes();
    if (ffmpeg_->Write(kPicture, planes.data(), planes.size())) return ++written, true;
    failed_ = true;
    return false;
  };
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return ending_ || !frames_.empty(); });
    if (frames_.empty() || failed_) break;
    std::unique_ptr<machine::Frame> frame = std::move(frames_.front());
    frames_.pop_front();
    picture_busy_ = true;
    changed_.notify_all();
    lock.unlock();
    // A frame missed holds the one before, so the picture keeps to the sound.
    while (written > 0 && written < frame->number && write()) {
    }
    std::vector<SharpScaler::Band> bands =
        scaler.Scale(renderer.Render(*frame), target, area.width, area.height, width * 4);
    for (SharpScaler::Band& band : bands) {
      band.first += area.y, band.end += area.y, band.left += area.x, band.right += area.x;
    }
    picture.Update(rgb.data(), bands);
    // The first frame also stands for the moments before it.
    while (!failed_ && written <= frame->number && write()) {
    }
    lock.lock();
    picture_busy_ = false;
    spare_.push_back(std::move(frame));
    changed_.notify_all();
  }
  // The last picture held on, once every frame is in.
  const std::int64_t held = held_until_;
  lock.unlock();
  while (!failed_ && written > 0 && written <= held && write()) {
  }
  lock.lock();
  frames_.clear();
  picture_busy_ = false;
  changed_.notify_all();
}

void VideoEncoder::Hold(double seconds) {
  std::lock_guard lock(mutex_);
  last_frame_ += std::llround(seconds * settings_.frames.PerSecond());
  held_until_ = last_frame_;
}

machine::Nanos VideoEncoder::PictureEnd() const {
  return settings_.frames.End(last_frame_ + 1);
}

void VideoEncoder::OnSamples(std::span<const std::int16_t> samples) {
  std::lock_guard lock(mutex_);
  sound_.emplace_back(samples.begin(), samples.end());
  samples_ += static_cast<std::int64_t>(samples.size());
  changed_.notify_all();
}

void VideoEncoder::WriteSound() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return ending_ || !sound_.empty(); });
    if (sound_.empty() || failed_) break;
    std::vector<std::int16_t> block = std::move(sound_.front());
    sound_.pop_front();
    lock.unlock();
    const bool written = ffmpeg_->Write(kSound, block.data(), block.size() * 2);
    lock.lock();
    if (!written) {
      failed_ = true;
      changed_.notify_all();
      break;
    }
  }
  sound_.clear();
}

Result<> VideoEncoder::Finish() {
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return (frames_.empty() && !picture_busy_) || failed_; });
    // Sound to the picture's end: samples beyond it cut, missing ones silent.
    std::int64_t excess = samples_ - machine::OplSoundCard::SampleAt(PictureEnd());
    while (excess > 0 && !sound_.empty()) {
      std::vector<std::int16_t>& last = sound_.back();
      const auto cut = std::min<std::int64_t>(excess, static_cast<std::int64_t>(last.size()));
      last.resize(last.size() - static_cast<std::size_t>(cut));
      excess -= cut;
      if (last.empty()) sound_.pop_back();
    }
    if (excess < 0) sound_.emplace_back(static_cast<std::size_t>(-excess), std::int16_t{0});
  }
  Stop();
  const int status = ffmpeg_->Wait();
  Running(nullptr);
  finished_ = true;
  // ffmpeg can end with exit code 0 when it could not write the file (a full
  // disk, a file-size limit); at its log level anything it says is an error.
  const std::string said = LastLine(ffmpeg_->Errors());
  if (failed_ || status != 0 || !said.empty()) {
    file_->Fail("the video encoder (ffmpeg) failed" +
                (status > 0 ? " with exit code " + std::to_string(status) : std::string()) +
                (said.empty() ? "" : ": " + said));
  } else if (unlevelled_) {
    const Result<> levelled =
        LevelVideoSound(unlevelled_->temporary(), file_->temporary(), settings_.format,
                        [this](PipedCommand* command) { return Running(command); });
    if (!levelled) file_->Fail(levelled.error());
  }
  unlevelled_.reset();
  return file_->Commit();
}

}  // namespace host

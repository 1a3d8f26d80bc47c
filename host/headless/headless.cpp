#include "host/headless/headless.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "host/display/text_screen_dump.h"
#include "host/failure.h"
#include "host/headless/output_names.h"
#include "host/headless/progress_line.h"
#include "host/outputs/dro_recorder.h"
#include "host/outputs/png_sequence.h"
#include "host/outputs/video_encoder.h"
#include "host/outputs/wav_writer.h"
#include "host/printable_text.h"
#include "host/shared/show_runner.h"
#include "host/stop_signals.h"
#include "machine/hardware/opl_sound_card.h"

namespace host {
namespace {

constexpr double kCreditsHeldSeconds = 4;
constexpr int kStopped = 255;  // the exit code of a closed window

// Hands the card's output to each of the files that want it.
class SampleFanOut final : public machine::SampleSink {
 public:
  void Add(machine::SampleSink* sink) {
    if (sink) sinks_.push_back(sink);
  }
  void Remove(machine::SampleSink* sink) { std::erase(sinks_, sink); }
  void OnSamples(std::span<const std::int16_t> samples) override {
    for (machine::SampleSink* sink : sinks_) sink->OnSamples(samples);
  }

 private:
  std::vector<machine::SampleSink*> sinks_;
};

// A file output that names a directory would otherwise fail only when the
// finished file is put in place, after the whole run.
Result<> CheckNoDirectoryNamedAsFile(const Options& options) {
  for (const std::string* path : {&options.wav_path, &options.video_path, &options.dro_path}) {
    std::error_code ec;
    if (!path->empty() && std::filesystem::is_directory(*path, ec)) {
      return Failure{*path + ": Is a directory"};
    }
  }
  return {};
}

// What the video came to, told on a terminal once it is in place.
void TellVideo(const Options& options, machine::Nanos length) {
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(options.video_path, ec);
  const double seconds = static_cast<double>(length) / machine::kNanosPerSecond;
  const int minutes = static_cast<int>(seconds / 60);
  std::fprintf(stderr, "bbsintro: wrote %s: %d:%04.1f, %dx%d, %.1f MB\n",
               PrintableText(options.video_path).c_str(), minutes, seconds - 60 * minutes,
               options.video_width, options.video_height, ec ? 0.0 : bytes / 1e6);
}

}  // namespace

int RunHeadless(const Options& options) {
  machine::Pc pc(machine::Pc::TimeBase::kVirtual);
  StopSignals stop_signals;
  stop_signals.OnStop([&pc] { pc.PowerOff(); });
  options.frames.Apply(pc.retraces());
  pc.ScheduleKeys(options.keys);
  pc.SetTimeLimit(static_cast<machine::Nanos>(options.max_seconds * 1e9));
  // Past a file-size limit a write then fails with EFBIG, which the writers
  // report and clean up after; the signal would end the run mid-file.
  std::signal(SIGXFSZ, SIG_IGN);
  // Outputs that clash are a bad option, told before anything runs.
  if (const Result<> apart = CheckOutputsApart(options); !apart) {
    Fail(apart.error());
    return 2;
  }
  if (const Result<> files = CheckNoDirectoryNamedAsFile(options); !files) {
    return Fail(files.error());
  }

  std::unique_ptr<PngSequence> pngs;
  if (!options.png_dir.empty()) {
    auto opened = PngSequence::Open(options.png_dir, options.overwrite,
                                    {options.shot_width, options.shot_height});
    if (!opened) return Fail(opened.error());
    pngs = *std::move(opened);
    pc.AddFrameSink(pngs.get());
  }
  std::unique_ptr<WavWriter> wav;
  if (!options.wav_path.empty()) {
    auto opened = WavWriter::Open(options.wav_path, machine::OplSoundCard::kSampleRate);
    if (!opened) return Fail(opened.error());
    wav = *std::move(opened);
  }
  std::unique_ptr<VideoEncoder> video;
  if (!options.video_path.empty()) {
    const VideoSettings settings{options.video_format, options.video_width,
                                 options.video_height, options.video_quality,
                                 options.frames,       options.video_levelled};
    auto started = VideoEncoder::Start(options.video_path, settings);
    if (!started) return Fail(started.error());
    video = *std::move(started);
    video->OnFailure([&pc] { pc.PowerOff(); });
    pc.AddFrameSink(video.get());
    // A stop also ends the encoder's work after the run.
    stop_signals.OnStop([&pc, v = video.get()] {
      pc.PowerOff();
      v->Cancel();
    });
  }
  // The stop action goes before the encoder it reaches.
  struct StopActionReset {
    StopSignals& signals;
    ~StopActionReset() { signals.OnStop({}); }
  } stop_action_reset{stop_signals};

  // The card sounds only for the files that take its output; the register
  // log alone needs only the writes.
  SampleFanOut samples;
  samples.Add(wav.get());
  samples.Add(video.get());
  std::unique_ptr<machine::OplSoundCard> card;
  std::unique_ptr<DroRecorder> dro;
  if (wav || video) {
    card = std::make_unique<machine::OplSoundCard>(pc.clock(), samples);
    pc.SetSoundCard(card.get());
  }
  if (!options.dro_path.empty()) {
    dro = std::make_unique<DroRecorder>(pc.clock(), card.get());
    pc.SetSoundCard(dro.get());
  }

  std::unique_ptr<ProgressLine> progress;
  if (isatty(STDERR_FILENO)) {
    machine::Nanos last_key = 0;
    for (const machine::ScheduledKey& key : options.keys) last_key = std::max(last_key, key.time);
    progress = std::make_unique<ProgressLine>(
        stderr, static_cast<double>(last_key) / machine::kNanosPerSecond);
    pc.AddFrameSink(progress.get());
  }

  machine::ProgramEnd end = RunShow(pc);
  if (progress) progress->Clear();
  // Stopped by a signal: no file is whole, and none is left.
  if (stop_signals.stopped()) return end.code;
  if (video && video->failed()) {
    const Result<> finished = video->Finish();
    return Fail(finished ? std::string() : finished.error());
  }

  std::vector<std::string> errors;
  if (pngs) {
    if (const Result<> finished = pngs->Finish(); !finished) errors.push_back(finished.error());
  }
  // The WAV ends where the run does, with or without a video; the video's
  // last picture lasts its whole frame, and the sound goes on under it.
  if (card) card->RenderUntil(pc.clock().Now());
  samples.Remove(wav.get());
  if (video) {
    // A video of the whole show keeps the credits on screen a while, where a
    // player would otherwise stop on them at once.
    if (end.code == 0) video->Hold(kCreditsHeldSeconds);
    card->RenderUntil(video->PictureEnd());
    if (progress) progress->Say("bbsintro: finishing the video");
    if (const Result<> finished = video->Finish(); !finished) errors.push_back(finished.error());
    if (progress) progress->Clear();
  }
  // Stopped while the video was finished: as if stopped during the run.
  if (stop_signals.stopped()) return kStopped;
  if (wav) {
    if (const Result<> finished = wav->Finish(); !finished) errors.push_back(finished.error());
  }
  if (dro) {
    if (const Result<> saved = dro->Save(options.dro_path, pc.clock().Now()); !saved) {
      errors.push_back(saved.error());
    }
  }
  bool failed = false;
  for (const std::string& e : errors) {
    if (e.empty()) continue;
    Fail(e);
    failed = true;
  }
  if (failed) return kFailed;
  if (video && isatty(STDERR_FILENO)) TellVideo(options, video->PictureEnd());
  if (end.reason == machine::ProgramEnd::Reason::kTimeLimit) {
    std::fprintf(stderr,
                 "bbsintro: still waiting for a key after %g emulated seconds; giving up "
                 "(see --keys and --max-seconds)\n",
                 options.max_seconds);
    return end.code;
  }
  const Result<> printed = PrintLastScreen(end, pc.vga(), stdout);
  return printed ? end.code : Fail(printed.error());
}

}  // namespace host

// What the window's pictures cost over a whole show: each frame rendered into
// colour numbers and sharply scaled into a window-sized target, as the
// software window does it. The counters give the mean microseconds a frame
// takes by what changed in it: a fade changes only colours, so it should
// cost no more than the frames of the scene it fades. The _area counters
// give the share of the target's pixels a frame of the kind changes.
//
// Paced (third argument 1), the frames come at the display's rate, as in
// the window, which sleeps between them: each then starts on a core that
// was idle, and costs some twice what it costs back to back.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "host/display/frame_renderer.h"
#include "host/display/sharp_scaler.h"
#include "host/shared/show_runner.h"
#include "machine/hardware/display_timing.h"
#include "machine/hardware/pc.h"

namespace {

using machine::Frame;

enum Kind { kTextMoving, kTextColours, kGraphicsMoving, kGraphicsColours, kStill, kKinds };
constexpr const char* kKindNames[kKinds] = {"text_us", "text_fade_us", "graphics_us",
                                            "graphics_fade_us", "still_us"};

Kind KindOf(const Frame& frame, const Frame& last) {
  const bool same_look = frame.mode == last.mode && frame.start_address == last.start_address &&
                         frame.preset_row_scan == last.preset_row_scan &&
                         frame.memory == last.memory;
  const bool same_colours = frame.dac == last.dac;
  if (same_look && same_colours) return kStill;
  const bool text = frame.mode != 0x13;
  if (same_look) return text ? kTextColours : kGraphicsColours;
  return text ? kTextMoving : kGraphicsMoving;
}

class WindowPictures final : public machine::FrameSink {
 public:
  WindowPictures(int width, int height, bool paced)
      : width_(width),
        height_(height),
        paced_(paced),
        target_(static_cast<std::size_t>(width) * height) {}

  void OnFrame(const Frame& frame) override {
    const Kind kind = KindOf(frame, last_);
    const auto start = std::chrono::steady_clock::now();
    const auto bands =
        scaler_.Scale(renderer_.Render(frame), target_.data(), width_, height_, width_ * 4);
    const auto took = std::chrono::steady_clock::now() - start;
    seconds[kind] += std::chrono::duration<double>(took).count();
    ++frames[kind];
    for (const host::SharpScaler::Band& band : bands) {
      pixels[kind] += std::int64_t{band.end - band.first} * (band.right - band.left);
    }
    last_ = frame;
    if (paced_) {
      std::this_thread::sleep_until(shown_from_ + std::chrono::nanoseconds(frame.time));
    }
  }

  double seconds[kKinds] = {};
  std::int64_t frames[kKinds] = {}, pixels[kKinds] = {};

 private:
  int width_, height_;
  bool paced_;
  // Where the show's time 0 falls in real time, when paced.
  std::chrono::steady_clock::time_point shown_from_ = std::chrono::steady_clock::now();
  std::vector<std::uint32_t> target_;
  host::FrameRenderer renderer_;
  host::SharpScaler scaler_;
  Frame last_;
};

void BM_WindowPicturesWholeShow(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const bool paced = state.range(2) != 0;
  double seconds[kKinds] = {};
  std::int64_t frames[kKinds] = {}, pixels[kKinds] = {};
  double emulated = 0;
  for (auto _ : state) {
    state.PauseTiming();
    machine::Pc pc(machine::Pc::TimeBase::kVirtual);
    WindowPictures pictures(width, height, paced);
    pc.AddFrameSink(&pictures);
    // The keys window_cpu_ratio presses.
    constexpr std::uint16_t kSpace = 0x3920;
    pc.ScheduleKeys({{20 * machine::kNanosPerSecond, false, kSpace},
                     {45 * machine::kNanosPerSecond, false, kSpace}});
    state.ResumeTiming();
    host::RunShow(pc);
    for (int k = 0; k < kKinds; ++k) {
      seconds[k] += pictures.seconds[k];
      frames[k] += pictures.frames[k];
      pixels[k] += pictures.pixels[k];
    }
    emulated += static_cast<double>(pc.Now()) / machine::kNanosPerSecond;
  }
  double all = 0;
  for (int k = 0; k < kKinds; ++k) {
    all += seconds[k];
    state.counters[kKindNames[k]] = frames[k] ? 1e6 * seconds[k] / frames[k] : 0;
    state.counters[std::string(kKindNames[k], std::strlen(kKindNames[k]) - 3) + "_area"] =
        frames[k] ? static_cast<double>(pixels[k]) / frames[k] / width / height : 0;
  }
  // The pictures alone, against the emulated time they cover; the run as a
  // whole (the show's own work too) against the show's length.
  state.counters["pictures_ms_per_s"] = 1e3 * all / emulated;
  state.counters["emulated_s"] = benchmark::Counter(emulated, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WindowPicturesWholeShow)
    ->Args({1280, 960, 0})
    ->Args({1440, 1080, 0})
    ->Args({1280, 960, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

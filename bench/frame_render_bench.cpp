// What showing one display frame costs, as the window and the PNG output do
// it: a text frame of the logo scene (720 x 400 from 9-dot cells, the glide's
// start address and row scan applied) and a 320 x 200 frame of the picture
// scene through the DAC. The emulated_s counter is one display frame.
#include <benchmark/benchmark.h>

#include "host/display/frame_renderer.h"
#include "logo/logo_scene.h"
#include "machine/dos/console.h"
#include "machine/hardware/display_adapter.h"
#include "machine/hardware/display_timing.h"
#include "machine/hardware/pc.h"
#include "picture/picture_scene.h"

namespace {

void Render(benchmark::State& state, const machine::Frame& frame) {
  host::RgbImage image;
  for (auto _ : state) {
    host::RenderFrame(frame, image);
    benchmark::DoNotOptimize(image.pixels.data());
  }
  state.counters["emulated_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / machine::kFramesPerSecond,
                         benchmark::Counter::kAvgIterations);
}

void BM_RenderTextFrame(benchmark::State& state) {
  machine::Pc pc(machine::Pc::TimeBase::kVirtual);
  machine::PcScope scope(pc);
  machine::ConsoleStartup();
  logo::DrawLogoScreens();
  // Halfway down the glide, between two rows.
  machine::SetStartAddress(15 * 80);
  machine::SetPresetRowScan(7);
  machine::Frame frame;
  pc.vga().Capture(frame);
  Render(state, frame);
}
BENCHMARK(BM_RenderTextFrame);

void BM_RenderGraphicsFrame(benchmark::State& state) {
  machine::Pc pc(machine::Pc::TimeBase::kVirtual);
  machine::PcScope scope(pc);
  machine::ConsoleStartup();
  picture::SetUpPictureScene();
  for (int i = 0; i < 100; ++i) picture::RunPictureFrame();
  machine::Frame frame;
  pc.vga().Capture(frame);
  Render(state, frame);
}
BENCHMARK(BM_RenderGraphicsFrame);

}  // namespace

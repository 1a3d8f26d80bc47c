// The window's and the video's cost of scaling one whole frame.
#include <benchmark/benchmark.h>

#include "host/display/sharp_scaler.h"

namespace {

host::RgbImage Noise(int width, int height, std::uint32_t state) {
  host::RgbImage image{width, height, std::vector<std::uint8_t>(width * height * 3)};
  for (std::uint8_t& byte : image.pixels) byte = (state = state * 1103515245 + 12345) >> 24;
  return image;
}

void BM_ScaleWholeFrame(benchmark::State& state) {
  // Two pictures in turn, so that no row of one is found in the other.
  const host::RgbImage sources[] = {
      Noise(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 1),
      Noise(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 2)};
  const int width = static_cast<int>(state.range(2)), height = static_cast<int>(state.range(3));
  std::vector<std::uint32_t> target(static_cast<std::size_t>(width) * height);
  host::SharpScaler scaler;
  int turn = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        scaler.Scale(sources[turn ^= 1], target.data(), width, height, width * 4));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK(BM_ScaleWholeFrame)
    ->Args({320, 200, 1280, 960})
    ->Args({720, 400, 1280, 960})
    ->Args({320, 200, 1440, 1080})
    ->Args({720, 400, 1440, 1080});

}  // namespace

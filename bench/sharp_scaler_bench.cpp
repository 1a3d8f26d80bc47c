// The window's and the video's cost of scaling one whole frame.
#include <benchmark/benchmark.h>

#include "host/display/sharp_scaler.h"

namespace {

// Fills dots and colours from one generator that wraps at 32 bits, so the same seed gives the same
// picture on every run.
host::IndexedPicture Noise(int width, int height, std::uint32_t state) {
  // Every row is marked drawn afresh and `changed` stays empty, so the scaler has no rows or
  // columns to reuse from these fields.
  host::IndexedPicture picture{
      width, height, std::vector<std::uint8_t>(width * height),
      {},    1,      std::vector<int>(height, host::IndexedPicture::kDrawn),
      {}};
  // The top byte is taken because the low bits of such a generator repeat after short cycles.
  for (std::uint8_t& dot : picture.dots) dot = (state = state * 1103515245 + 12345) >> 24;
  for (std::uint8_t& c : picture.colours) c = (state = state * 1103515245 + 12345) >> 24;
  return picture;
}

void BM_ScaleWholeFrame(benchmark::State& state) {
  // Two pictures in turn, each drawn afresh.
  host::IndexedPicture sources[] = {
      Noise(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 1),
      Noise(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 2)};
  const int width = static_cast<int>(state.range(2)), height = static_cast<int>(state.range(3));
  std::vector<std::uint32_t> target(static_cast<std::size_t>(width) * height);
  host::SharpScaler scaler;
  int turn = 0;
  for (auto _ : state) {
    host::IndexedPicture& source = sources[turn ^= 1];
    ++source.number;
    benchmark::DoNotOptimize(scaler.Scale(source, target.data(), width, height, width * 4));
    benchmark::ClobberMemory();
  }
  // Items are target pixels, which makes rates comparable between window sizes.
  state.SetItemsProcessed(state.iterations() * width * height);
}
// Source size, then target size. 320 to 1280 is exactly 4 across, so no target pixel mixes two
// columns; 320 to 1440 is 4.5, so one pixel in nine does.
BENCHMARK(BM_ScaleWholeFrame)
    ->Args({320, 200, 1280, 960})
    ->Args({720, 400, 1280, 960})
    ->Args({320, 200, 1440, 1080})
    ->Args({720, 400, 1440, 1080});

// A text screen as it fades: runs of a few colours, every colour a little
// different each frame, so that every row is scaled again.
void BM_FadeTextFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  host::IndexedPicture text = Noise(720, 400, 3);
  std::uint32_t seed = 5;
  std::uint8_t colour = 0;
  for (std::uint8_t& dot : text.dots) {
    seed = seed * 1103515245 + 12345;
    // A new colour is drawn about one time in five, giving runs of some five dots; the top four
    // bits keep it within 0 to 15.
    if ((seed >> 8) % 5 == 0) colour = seed >> 28;
    dot = colour;
  }
  std::vector<std::uint32_t> target(static_cast<std::size_t>(width) * height);
  host::SharpScaler scaler;
  for (auto _ : state) {
    ++text.number;
    // Flipping the lowest bit changes all 256 colours each time, 200 to 201 and back.
    for (std::uint8_t& c : text.colours) c ^= 1;
    benchmark::DoNotOptimize(scaler.Scale(text, target.data(), width, height, width * 4));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * width * height);
}
BENCHMARK(BM_FadeTextFrame)->Args({1280, 960})->Args({1440, 1080});

}  // namespace

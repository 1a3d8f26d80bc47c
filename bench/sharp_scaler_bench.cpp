// The scaler's cost against its budget: a whole frame drawn afresh, and a
// text screen fading, which scales every row again, may take a quarter of a
// 70 Hz frame's 14.3 ms at the window's 1280 x 960 and at full screen on
// 1920 x 1080 (its 4:3 area, 1440 x 1080), so that the frame's rendering,
// the show and its sound keep the rest of a core. The budget_s counter
// carries it; bench/run prints the budget over the time taken. The plain
// path (the page's) and the reference are measured beside it, to show what
// the fast path's intricacy buys.
#include <benchmark/benchmark.h>

#include "host/display/area_sampling.h"
#include "host/display/sharp_scaler.h"
#include "machine/hardware/display_timing.h"

namespace {

using Instructions = host::SharpScaler::Instructions;

constexpr double kBudgetShare = 0.25;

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

void SetBudget(benchmark::State& state, int width, int height) {
  state.SetItemsProcessed(state.iterations() * width * height);
  state.counters["budget_s"] = kBudgetShare / machine::kFramesPerSecond;
}

void BM_ScaleWholeFrame(benchmark::State& state, Instructions instructions) {
  // Two pictures in turn, each drawn afresh.
  host::IndexedPicture sources[] = {
      Noise(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 1),
      Noise(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 2)};
  const int width = static_cast<int>(state.range(2)), height = static_cast<int>(state.range(3));
  std::vector<std::uint32_t> target(static_cast<std::size_t>(width) * height);
  host::SharpScaler scaler({}, instructions);
  int turn = 0;
  for (auto _ : state) {
    host::IndexedPicture& source = sources[turn ^= 1];
    ++source.number;
    benchmark::DoNotOptimize(scaler.Scale(source, target.data(), width, height, width * 4));
    benchmark::ClobberMemory();
  }
  SetBudget(state, width, height);
}
BENCHMARK_CAPTURE(BM_ScaleWholeFrame, fast, Instructions::kWidest)
    ->Args({320, 200, 1280, 960})
    ->Args({720, 400, 1280, 960})
    ->Args({320, 200, 1440, 1080})
    ->Args({720, 400, 1440, 1080});
BENCHMARK_CAPTURE(BM_ScaleWholeFrame, plain, Instructions::kPlain)
    ->Args({320, 200, 1280, 960})
    ->Args({720, 400, 1440, 1080});

// A text screen as it fades: runs of a few colours, every colour a little
// different each frame, so that every row is scaled again.
void BM_FadeTextFrame(benchmark::State& state, Instructions instructions) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  host::IndexedPicture text = Noise(720, 400, 3);
  std::uint32_t seed = 5;
  std::uint8_t colour = 0;
  for (std::uint8_t& dot : text.dots) {
    seed = seed * 1103515245 + 12345;
    if ((seed >> 8) % 5 == 0) colour = seed >> 28;
    dot = colour;
  }
  std::vector<std::uint32_t> target(static_cast<std::size_t>(width) * height);
  host::SharpScaler scaler({}, instructions);
  for (auto _ : state) {
    ++text.number;
    for (std::uint8_t& c : text.colours) c ^= 1;
    benchmark::DoNotOptimize(scaler.Scale(text, target.data(), width, height, width * 4));
    benchmark::ClobberMemory();
  }
  SetBudget(state, width, height);
}
BENCHMARK_CAPTURE(BM_FadeTextFrame, fast, Instructions::kWidest)
    ->Args({1280, 960})
    ->Args({1440, 1080});
BENCHMARK_CAPTURE(BM_FadeTextFrame, plain, Instructions::kPlain)->Args({1440, 1080});

// The definition itself, pixel by pixel.
void BM_ScaleByArea(benchmark::State& state) {
  const host::IndexedPicture source =
      Noise(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), 1);
  const int width = static_cast<int>(state.range(2)), height = static_cast<int>(state.range(3));
  std::vector<std::uint32_t> target(static_cast<std::size_t>(width) * height);
  for (auto _ : state) {
    host::ScaleByArea(source, {}, target.data(), width, height, width * 4);
    benchmark::ClobberMemory();
  }
  SetBudget(state, width, height);
}
BENCHMARK(BM_ScaleByArea)->Args({720, 400, 1440, 1080})->Unit(benchmark::kMillisecond);

}  // namespace

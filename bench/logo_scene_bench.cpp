// What the logo scene costs on the virtual machine: a whole scene per
// iteration, drawing, fades, the glide both ways with its rests, until a key
// after ten emulated seconds. The emulated_s counter is the emulated time an
// iteration covers, so the CPU time against it is the scene's share of real
// time.
#include <benchmark/benchmark.h>

#include "logo/logo_scene.h"
#include "machine/dos/console.h"
#include "machine/hardware/display_adapter.h"
#include "machine/hardware/key_words.h"
#include "machine/hardware/pc.h"

namespace {

void BM_LogoSceneTenSeconds(benchmark::State& state) {
  machine::Pc pc(machine::Pc::TimeBase::kVirtual);
  machine::PcScope scope(pc);
  machine::ConsoleStartup();
  machine::SetVideoMode(3);
  machine::Nanos emulated = 0;
  std::int64_t frames = pc.frames_shown();
  for (auto _ : state) {
    const machine::Nanos start = pc.clock().Now();
    pc.ScheduleKeys({{start + 10 * machine::kNanosPerSecond, false, machine::kKeySpace}});
    logo::LogoScene();
    pc.keyboard().Clear();
    emulated += pc.clock().Now() - start;
  }
  frames = pc.frames_shown() - frames;
  state.counters["emulated_s"] = benchmark::Counter(
      static_cast<double>(emulated) / machine::kNanosPerSecond, benchmark::Counter::kAvgIterations);
  state.counters["frames"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LogoSceneTenSeconds)->Unit(benchmark::kMillisecond);

}  // namespace

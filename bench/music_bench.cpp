// What the music costs: one emulated second of SongOne per iteration, so the
// CPU time of an iteration is CPU seconds per emulated second. With the card,
// the OPL2 emulation at 48 kHz is included; the player alone is AdPlug's HSC
// replay and the fade layer, about 18.2 ticks a second. The display is left
// out: the timeline below runs only the ticks.
#include <benchmark/benchmark.h>

#include "machine/dos/music_player.h"
#include "machine/hardware/opl_sound_card.h"
#include "machine/hardware/pc.h"
#include "resources/resources.h"

namespace {

class Discard final : public machine::SampleSink {
 public:
  void OnSamples(std::span<const std::int16_t> samples) override {
    benchmark::DoNotOptimize(samples.data());
  }
};

// Plays SongOne second by second, as the virtual machine's timeline does.
void PlaySeconds(benchmark::State& state, machine::Pc& pc) {
  machine::PcScope scope(pc);
  machine::StartSong(resources::SongOne.data());
  std::int64_t tick = 1;
  machine::Nanos second = 0;
  for (auto _ : state) {
    second += machine::kNanosPerSecond;
    for (; machine::Timer::TickTime(tick) <= second; ++tick) {
      pc.clock().SleepUntil(machine::Timer::TickTime(tick));
      if (pc.sound_card()) pc.sound_card()->RenderUntil(pc.clock().Now());
      pc.timer().Tick();
    }
    pc.clock().SleepUntil(second);
    if (pc.sound_card()) pc.sound_card()->RenderUntil(second);
  }
  machine::StopSong();
}

void BM_SongSecondWithCard(benchmark::State& state) {
  machine::Pc pc(machine::Pc::TimeBase::kVirtual);
  Discard sink;
  machine::OplSoundCard card(pc.clock(), sink);
  pc.SetSoundCard(&card);
  PlaySeconds(state, pc);
}
BENCHMARK(BM_SongSecondWithCard)->Unit(benchmark::kMillisecond);

void BM_SongSecondPlayerOnly(benchmark::State& state) {
  machine::Pc pc(machine::Pc::TimeBase::kVirtual);
  PlaySeconds(state, pc);
}
BENCHMARK(BM_SongSecondPlayerOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

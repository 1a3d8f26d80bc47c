// What one frame of the picture scene costs: the moves and the scroller
// column alone, and a whole pass on the virtual machine (retrace waits and
// the display's frame capture included). A display frame lasts 1 / 70.086 s,
// about 14.27 ms.
#include <benchmark/benchmark.h>

#include "machine/dos/console.h"
#include "machine/hardware/pc.h"
#include "picture/big_scroller.h"
#include "picture/picture_bands.h"
#include "picture/picture_scene.h"

namespace {

void BM_PictureFrameWork(benchmark::State& state) {
  machine::Pc pc(machine::Pc::TimeBase::kVirtual);
  machine::PcScope scope(pc);
  machine::ConsoleStartup();
  picture::SetUpPictureScene();
  picture::RunPictureFrame();  // CurrentMessage filled
  picture::WobbleOffset = 4;
  std::int16_t column = 1;
  for (auto _ : state) {
    picture::ShiftTextBands();
    picture::ShiftPictureBands();
    picture::DrawScrollerColumn(column);
    if (++column > 8 * picture::CurrentMessage.length) column = 1;
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PictureFrameWork);

void BM_PictureFramePass(benchmark::State& state) {
  machine::Pc pc(machine::Pc::TimeBase::kVirtual);
  machine::PcScope scope(pc);
  machine::ConsoleStartup();
  picture::SetUpPictureScene();
  for (auto _ : state) picture::RunPictureFrame();
}
BENCHMARK(BM_PictureFramePass);

}  // namespace

#include <gtest/gtest.h>

#include "machine/dos/console.h"
#include "machine/hardware/display_adapter.h"
#include "machine/hardware/pc.h"

namespace {

// The program's steps act on the machine of the run; outside a run they
// must stop at once and say why, whatever the build, not write through a
// null machine.
TEST(ThePcDeathTest, AProgramStepWithoutAMachineAbortsSayingSo) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(machine::ClearTextScreen(), "no machine to run on");
  EXPECT_DEATH(machine::SetVideoMode(3), "no machine to run on");
  {
    machine::Pc pc(machine::Pc::TimeBase::kVirtual);
    machine::PcScope scope(pc);
    machine::SetVideoMode(3);
  }
  EXPECT_DEATH(machine::PauseMs(1), "no machine to run on");
}

}  // namespace

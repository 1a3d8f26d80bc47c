#include "host/window/audio_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// Waits on the real clock until the machine's timer has ticked n times.
bool TicksArrive(machine::Pc& pc, std::uint32_t n) {
  for (int i = 0; i < 400 && pc.timer().BiosTickCount() < n; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return pc.timer().BiosTickCount() >= n;
}

// With SDL's silent test device the device's callback runs the ticks; with no
// device at all a clock thread does, after one notice.
TEST(AudioOutput, TicksComeWithOrWithoutADevice) {
  struct Case {
    const char* driver;
    bool notice;
  };
  for (const Case& c : {Case{"dummy", false}, Case{"no-such-driver", true}}) {
    setenv("SDL_AUDIODRIVER", c.driver, 1);
    machine::Pc pc(machine::Pc::TimeBase::kReal);
    machine::OplSoundCard card;
    pc.SetSoundCard(&card);
    testing::internal::CaptureStderr();
    {
      const host::SoundControls controls;
      host::AudioOutput audio(pc, card, controls);
      EXPECT_TRUE(TicksArrive(pc, 3)) << c.driver;
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("no audio device") != std::string::npos, c.notice) << c.driver << said;
    EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 1) << said;
  }
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace

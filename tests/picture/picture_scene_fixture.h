#pragma once

#include <array>
#include <cstdint>

#include "machine/dos/console.h"
#include "machine/hardware/display_adapter.h"
#include "machine/hardware/vga.h"
#include "picture/picture_scene.h"
#include "tests/support/virtual_pc.h"

namespace picture_testing {

using Screen = std::array<std::uint8_t, machine::kFrameBufferSize>;

inline Screen CurrentScreen() {
  Screen s;
  const std::uint8_t* fb = machine::FrameBuffer();
  std::copy(fb, fb + s.size(), s.begin());
  return s;
}

inline std::uint8_t Pixel(int x, int y) {
  return machine::FrameBuffer()[320 * y + x];
}

// The scene set up and ready for its first frame.
class PictureSceneTest : public testing_support::VirtualPcTest {
 protected:
  void SetUp() override {
    machine::ConsoleStartup();
    picture::SetUpPictureScene();
    drawn = CurrentScreen();
  }

  void RunFrames(int n) {
    for (int i = 0; i < n; ++i) picture::RunPictureFrame();
  }

  Screen drawn;  // the still composition as the set-up left it
};

}  // namespace picture_testing

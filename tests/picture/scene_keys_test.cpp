#include <gtest/gtest.h>

#include "logo/logo_scene.h"
#include "machine/dos/console.h"
#include "machine/hardware/display_timing.h"
#include "machine/hardware/key_words.h"
#include "picture/big_scroller.h"
#include "picture/picture_scene.h"
#include "tests/support/virtual_pc.h"

namespace {

class SceneKeysTest : public testing_support::VirtualPcTest {
 protected:
  void SetUp() override { machine::ConsoleStartup(); }

  // After exactly one frame: column 1 of message 1 drawn, the wobble one
  // step on, the pulse one step on.
  void ExpectOneFrame() {
    EXPECT_EQ(picture::ScrollColumn, 2);
    EXPECT_EQ(picture::MessageNumber, 1);
    EXPECT_EQ(picture::WobbleOffset, 0);
    EXPECT_EQ(picture::WobblePhase, 0.09);
    EXPECT_EQ(picture::PulseLevelA, 20);
    EXPECT_EQ(picture::PulseLevelB, 20);
    EXPECT_EQ(picture::PulseRising, 1);
  }
};

TEST_F(SceneKeysTest, KeyAlreadyWaitingGivesOneFrameAndIsTaken) {
  pc.PressKey(machine::kKeySpace);
  picture::PictureScene();
  ExpectOneFrame();
  EXPECT_FALSE(machine::KeyWaiting());
  EXPECT_EQ(pc.vga().Mode(), 0x13);
}

TEST_F(SceneKeysTest, ExtendedKeyLeavesItsScanCodeForTheNextScene) {
  pc.PressKey(machine::kKeyUp);
  picture::PictureScene();
  ExpectOneFrame();
  ASSERT_TRUE(machine::KeyWaiting());
  EXPECT_EQ(machine::TakeKey(), 0x48);
  EXPECT_FALSE(machine::KeyWaiting());
}

// The pending scan code is the key that the logo scene finds waiting; it
// ends that scene too and stays for nobody to read.
TEST_F(SceneKeysTest, ExtendedKeyEndsTheLogoSceneAsWell) {
  pc.PressKey(machine::kKeyRight);
  picture::PictureScene();
  pc.SetTimeLimit(Now() + 60 * machine::kNanosPerSecond);
  logo::LogoScene();
  EXPECT_TRUE(machine::KeyWaiting());
  EXPECT_EQ(machine::TakeKey(), 0x4D);
}

TEST_F(SceneKeysTest, KeyPressedDuringTheSceneEndsItAtTheNextFrame) {
  const machine::Nanos pressed = 3 * machine::kNanosPerSecond;
  pc.ScheduleKeys({{pressed, false, machine::kKeyEnter}});
  picture::PictureScene();
  EXPECT_GE(Now(), pressed);
  EXPECT_LT(Now(), pressed + machine::RetraceEnd(1));
  EXPECT_FALSE(machine::KeyWaiting());
}

}  // namespace

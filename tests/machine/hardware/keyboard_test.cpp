/*
 * Fills the keyboard buffer with fifteen keys, then checks that a sixteenth is refused, that keys
 * leave in order and that empty gives nullopt.
 */
#include "machine/hardware/keyboard.h"

#include <gtest/gtest.h>

namespace {

TEST(Keyboard, IsAFifoOfFifteenKeys) {
  machine::Keyboard keyboard;
  for (int i = 1; i <= 15; ++i) EXPECT_TRUE(keyboard.Push(static_cast<std::uint16_t>(i)));
  EXPECT_FALSE(keyboard.Push(16)) << "a full BIOS buffer refuses the key";
  for (int i = 1; i <= 15; ++i) EXPECT_EQ(keyboard.Pop(), i);
  EXPECT_FALSE(keyboard.HasKey());
  EXPECT_EQ(keyboard.Pop(), std::nullopt);
}

}  // namespace

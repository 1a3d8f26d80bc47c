#include "machine/hardware/sound_clock.h"

#include <gtest/gtest.h>

#include <vector>

#include "machine/hardware/opl_sound_card.h"
#include "machine/hardware/timer.h"

namespace {

using machine::OplSoundCard;
using machine::Timer;

// Every tick runs once the samples before its moment are made, whatever the
// sizes of the buffers the device asks for.
TEST(SoundClock, EachTickFallsOnItsSample) {
  OplSoundCard card;
  Timer timer;
  machine::SoundClock clock(card, timer);
  std::vector<std::int64_t> at;
  {
    std::lock_guard lock(timer.InterruptLock());
    timer.Exchange([&] { at.push_back(clock.samples()); });
  }
  const std::size_t sizes[] = {1, 2635, 1, 7, 480, 4096, 2636, 333, 1024, 12000, 5};
  std::vector<std::int16_t> buffer(12000);
  std::int64_t total = 0;
  for (std::size_t n : sizes) {
    clock.Fill(std::span(buffer.data(), n));
    total += static_cast<std::int64_t>(n);
  }
  ASSERT_EQ(clock.samples(), total);
  std::size_t k = 1;
  for (; OplSoundCard::SampleAt(Timer::TickTime(k)) <= total; ++k) {
    ASSERT_GE(at.size(), k);
    EXPECT_EQ(at[k - 1], OplSoundCard::SampleAt(Timer::TickTime(k))) << "tick " << k;
  }
  EXPECT_EQ(at.size(), k - 1);
}

}  // namespace

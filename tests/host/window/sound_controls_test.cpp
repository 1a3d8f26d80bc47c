#include "host/window/sound_controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "machine/hardware/opl_sound_card.h"
#include "machine/hardware/timer.h"

namespace {

// A card sounding one steady note, its sound clock, and the ticks it ran.
struct Tone {
  Tone() {
    const std::pair<std::uint8_t, std::uint8_t> note[] = {
        {0x20, 0x01}, {0x40, 0x10}, {0x60, 0xF0}, {0x80, 0x77}, {0x23, 0x01},
        {0x43, 0x00}, {0x63, 0xF0}, {0x83, 0x77}, {0xA0, 0x98}, {0xB0, 0x31}};
    for (auto [reg, value] : note) {
      card.Out(machine::kOplIndex, reg);
      card.Out(machine::kOplData, value);
    }
    std::lock_guard lock(timer.InterruptLock());
    timer.Exchange([this] { ++ticks; });
  }
  machine::OplSoundCard card;
  machine::Timer timer;
  machine::SoundClock clock{card, timer};
  int ticks = 0;
};

constexpr std::size_t kBuffer = 2048;

// Buffers the device takes one after another, the controls set before each.
std::vector<std::int16_t> Play(Tone& tone, host::SoundControls& controls,
                               const std::vector<bool>& paused) {
  std::vector<std::int16_t> heard;
  std::vector<std::int16_t> buffer(kBuffer);
  for (bool p : paused) {
    controls.SetPaused(p);
    std::fill(buffer.begin(), buffer.end(), std::int16_t{0x55});
    controls.Fill(tone.clock, buffer);
    heard.insert(heard.end(), buffer.begin(), buffer.end());
  }
  return heard;
}

// Paused, the device hears silence and the machine's sound and timer stand
// still; resumed, they go on from the very sample where they stopped.
TEST(SoundControls, APauseInsertsSilenceAndLosesNoSample) {
  Tone straight_tone, paused_tone;
  host::SoundControls straight, paused;
  const std::vector<std::int16_t> all = Play(straight_tone, straight, {false, false, false});
  const std::vector<std::int16_t> heard =
      Play(paused_tone, paused, {false, true, true, false, false});
  ASSERT_EQ(heard.size(), 5 * kBuffer);
  EXPECT_TRUE(std::all_of(heard.begin() + kBuffer, heard.begin() + 3 * kBuffer,
                          [](std::int16_t s) { return s == 0; }));
  std::vector<std::int16_t> without(heard.begin(), heard.begin() + kBuffer);
  without.insert(without.end(), heard.begin() + 3 * kBuffer, heard.end());
  EXPECT_EQ(without, all);
  EXPECT_EQ(paused_tone.ticks, straight_tone.ticks);
  EXPECT_GT(straight_tone.ticks, 0);
  EXPECT_GT(*std::max_element(all.begin(), all.end()), 1000);
}

// The volume scales what is heard, evenly to the ear (a cubed share); a mute
// silences it; neither stops the machine's time.
TEST(SoundControls, VolumeAndMuteChangeOnlyWhatIsHeard) {
  Tone full_tone;
  host::SoundControls full;
  const std::vector<std::int16_t> reference = Play(full_tone, full, {false, false});
  struct Case {
    int volume;
    bool muted;
    double gain;
  };
  for (const Case& c : {Case{50, false, 0.125}, Case{0, false, 0}, Case{100, true, 0},
                        Case{80, true, 0}, Case{150, false, 1}, Case{-5, false, 0}}) {
    Tone tone;
    host::SoundControls controls(c.volume);
    controls.SetMuted(c.muted);
    const std::vector<std::int16_t> heard = Play(tone, controls, {false, false});
    EXPECT_EQ(tone.ticks, full_tone.ticks) << c.volume;
    for (std::size_t i = 0; i < heard.size(); ++i) {
      ASSERT_LE(std::abs(heard[i] - reference[i] * c.gain), 1.0)
          << "volume " << c.volume << (c.muted ? " muted" : "") << " at " << i;
    }
  }
}

}  // namespace

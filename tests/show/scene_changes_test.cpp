// What the viewer sees and hears where the show passes from one part to the
// next: after the picture scene's key, at the song change and on the credits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "machine/dos/console.h"
#include "machine/hardware/display_adapter.h"
#include "machine/hardware/key_words.h"
#include "machine/hardware/opl_sound_card.h"
#include "show/show_sequence.h"
#include "tests/support/sample_recorder.h"
#include "tests/support/virtual_pc.h"

namespace {

using machine::kKeySpace;
using machine::kNanosPerMs;
using machine::kNanosPerSecond;
using machine::Nanos;
using machine::OplSoundCard;
using testing_support::ExitCodeOf;

constexpr Nanos kPictureKey = 1 * kNanosPerSecond;
constexpr Nanos kLogoKey = 4 * kNanosPerSecond;

// One frame as the viewer sees it, without keeping the whole frame.
struct Shown {
  Nanos time;
  std::uint8_t mode;
  std::uint64_t look;  // digest of what is on screen: its memory and its colours
  int brightness;      // sum of DAC entries 0..63, the text screen's colours
  bool credits;        // the first credits bullet is on screen
  bool blank_in_0x1f;  // every cell a blank, white on blue
};

class ShownFrames final : public machine::FrameSink {
 public:
  void OnFrame(const machine::Frame& frame) override {
    const bool text = frame.mode != 0x13;
    const std::size_t start = text ? 2 * std::size_t{frame.start_address} : 0;
    const std::size_t size = text ? 4000 : 64000;
    std::uint64_t look = 1469598103934665603u;
    const auto mix = [&look](std::uint8_t b) { look = (look ^ b) * 1099511628211u; };
    for (std::size_t i = start; i < start + size; ++i) mix(frame.memory[i]);
    for (std::uint8_t b : frame.dac) mix(b);
    int brightness = 0;
    for (int i = 0; i < 3 * 64; ++i) brightness += frame.dac[i];
    bool blank = text;
    for (std::size_t i = start; blank && i < start + size; i += 2) {
      blank = frame.memory[i] == 0x20 && frame.memory[i + 1] == 0x1F;
    }
    frames.push_back(
        {frame.time, frame.mode, look, brightness, text && frame.memory[start] == 0xFE, blank});
  }
  std::vector<Shown> frames;
};

class SceneChangesTest : public testing_support::VirtualPcTest {
 protected:
  SceneChangesTest() {
    pc.SetSoundCard(&card);
    pc.AddFrameSink(&shown);
  }

  // The whole show, from a screen whose cells are all white on blue.
  void RunFromBlueScreen() {
    for (std::size_t i = 1; i < 4000; i += 2) machine::TextMemory()[i] = 0x1F;
    pc.ScheduleKeys({{kPictureKey, false, kKeySpace}, {kLogoKey, false, kKeySpace}});
    pc.SetTimeLimit(60 * kNanosPerSecond);
    ASSERT_EQ(ExitCodeOf([] { show::ShowSequence(); }), 0);
    card.RenderUntil(Now());
  }

  // The first text-mode frame after the picture scene: the closing wipe is over.
  const Shown& FirstTextFrameAfterThePicture() const {
    auto picture = std::find_if(shown.frames.begin(), shown.frames.end(),
                                [](const Shown& s) { return s.mode == 0x13; });
    return *std::find_if(picture, shown.frames.end(), [](const Shown& s) { return s.mode == 3; });
  }

  int Loudness(Nanos from, Nanos to) const {
    return music_test::Peak(sound.samples, OplSoundCard::SampleAt(from),
                            OplSoundCard::SampleAt(to));
  }

  ShownFrames shown;
  music_test::SampleRecorder sound;
  OplSoundCard card{pc.clock(), sound};
};

TEST_F(SceneChangesTest, TheClosingWipeMovesAtOnceToTheFirstSong) {
  RunFromBlueScreen();
  const Nanos wipe_end = FirstTextFrameAfterThePicture().time;
  // The key ends the picture within a frame; the wipe clears 99 lines, then
  // the middle line, and rests 80 ms on its dot.
  EXPECT_GT(wipe_end, kPictureKey + 850 * kNanosPerMs);
  EXPECT_LT(wipe_end, kPictureKey + 1000 * kNanosPerMs);

  // From the key to the text screen the picture never stands still for long.
  Nanos still_since = kPictureKey, longest_still = 0;
  std::uint64_t last_look = 0;
  for (const Shown& s : shown.frames) {
    if (s.time <= kPictureKey || s.time >= wipe_end) continue;
    if (s.look != last_look) still_since = s.time, last_look = s.look;
    longest_still = std::max(longest_still, s.time - still_since);
  }
  EXPECT_LT(longest_still, 150 * kNanosPerMs);

  // The first song plays on through the whole wipe, and dips and ends only
  // on the blank text screen: its quieter bars here keep above a quarter of
  // its loudness before the key, a song cut off falls to nothing.
  const int before = Loudness(kPictureKey - 500 * kNanosPerMs, kPictureKey);
  ASSERT_GT(before, 1000);
  for (Nanos t = kPictureKey; t + 200 * kNanosPerMs <= wipe_end; t += 200 * kNanosPerMs) {
    EXPECT_GT(Loudness(t, t + 200 * kNanosPerMs), before / 4)
        << "the wipe is quiet " << (t - kPictureKey) / kNanosPerMs << " ms after the key";
  }
}

TEST_F(SceneChangesTest, TheStartupColoursHoldOverTheSongChangeAndAfterTheEnd) {
  RunFromBlueScreen();
  // Half a second of the first song's dip on the cleared screen, before the
  // second song and the fade to the logos.
  const Nanos wipe_end = FirstTextFrameAfterThePicture().time;
  int change_frames = 0;
  for (const Shown& s : shown.frames) {
    if (s.time < wipe_end || s.time >= wipe_end + 480 * kNanosPerMs) continue;
    ++change_frames;
    EXPECT_TRUE(s.blank_in_0x1f) << (s.time - wipe_end) / kNanosPerMs << " ms into the change";
  }
  EXPECT_GT(change_frames, 30);
  // And the program leaves white on the start-up blue behind it.
  EXPECT_EQ(machine::CurrentAttribute(), 0x1F);
}

TEST_F(SceneChangesTest, TheCreditsRiseFromBlackWithoutAFlash) {
  RunFromBlueScreen();
  std::vector<int> credits;
  for (const Shown& s : shown.frames) {
    if (s.credits) credits.push_back(s.brightness);
  }
  // FadeIn(20): 64 levels over about 1.3 s, then the last pause.
  ASSERT_GT(credits.size(), 110u);
  EXPECT_LT(credits.front(), credits.back() / 32) << "the credits appear bright";
  for (std::size_t i = 1; i < credits.size(); ++i) {
    ASSERT_GE(credits[i], credits[i - 1]) << "the credits darken at frame " << i;
  }
  EXPECT_EQ(shown.frames.back().brightness, credits.back());
}

}  // namespace

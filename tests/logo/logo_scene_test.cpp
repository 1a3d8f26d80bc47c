#include "logo/logo_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "host/display/frame_renderer.h"
#include "logo/colour_code_writer.h"
#include "machine/dos/console.h"
#include "machine/hardware/display_adapter.h"
#include "machine/hardware/display_timing.h"
#include "machine/hardware/key_words.h"
#include "palette/palette_fader.h"
#include "resources/resources.h"
#include "tests/support/virtual_pc.h"

namespace {

using machine::Nanos;

constexpr int kRowBytes = 160;
constexpr int kWindowBytes = 25 * kRowBytes;
constexpr int kCopyRow = 31;
constexpr Nanos kFramePeriod = machine::RetraceEnd(1);
constexpr Nanos kMs = machine::kNanosPerMs;
constexpr std::uint16_t kSpace = machine::kKeySpace;

// What one frame showed of the scroll.
struct Shown {
  Nanos time;
  std::uint16_t start_address;
  std::uint8_t row_scan;
  int brightness;  // sum of DAC entries 0..63
  int Position() const { return start_address / 80 * 16 + row_scan; }
};

// A position held by consecutive frames.
struct PositionRun {
  int position;
  std::size_t first, count;
};

class ScrollRecorder final : public machine::FrameSink {
 public:
  void OnFrame(const machine::Frame& frame) override {
    int brightness = 0;
    for (int i = 0; i < 3 * 64; ++i) brightness += frame.dac[i];
    shown.push_back({frame.time, frame.start_address, frame.preset_row_scan, brightness});
    // The first frame of each position wanted, whole.
    const int p = shown.back().Position();
    if (wanted.contains(p) && !wanted[p]) wanted[p] = std::make_unique<machine::Frame>(frame);
  }

  std::vector<PositionRun> Runs() const {
    std::vector<PositionRun> runs;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (runs.empty() || runs.back().position != shown[i].Position()) {
        runs.push_back({shown[i].Position(), i, 0});
      }
      ++runs.back().count;
    }
    return runs;
  }

  std::vector<Shown> shown;
  std::map<int, std::unique_ptr<machine::Frame>> wanted;
};

void SetAttribute(std::uint8_t a) {
  machine::SetBackground(static_cast<std::uint8_t>(a >> 4));
  machine::SetForeground(a & 0x0F);
}

std::vector<std::uint8_t> Window() {
  return std::vector<std::uint8_t>(machine::TextMemory(), machine::TextMemory() + kWindowBytes);
}

// The machine as the show leaves it for the scene: colour text, the window
// cleared, the palette faded to black.
class LogoSceneTest : public testing_support::VirtualPcTest {
 protected:
  void SetUp() override {
    machine::ConsoleStartup();
    palette::CaptureBasePalette();
    machine::ClearTextScreen();
    palette::FadeOut(2);
    pc.SetTimeLimit(60 * machine::kNanosPerSecond);
    pc.AddFrameSink(&recorder);
  }

  int FullBrightness() const {
    int sum = 0;
    for (const machine::PaletteEntry& e : palette::BasePalette) sum += e.r + e.g + e.b;
    return sum;
  }

  ScrollRecorder recorder;
};

TEST_F(LogoSceneTest, DrawsBothScreensAndTheGapBetween) {
  constexpr std::uint8_t kEntry = 0x05;
  SetAttribute(kEntry);
  logo::WriteColourCoded(resources::LogoScreenA);
  const std::vector<std::uint8_t> screen_a = Window();
  const std::uint8_t after_a = machine::CurrentAttribute();
  logo::WriteColourCoded(resources::LogoScreenB);
  const std::vector<std::uint8_t> screen_b = Window();
  const std::uint8_t after_b = machine::CurrentAttribute();

  machine::SetVideoMode(3);
  SetAttribute(kEntry);
  logo::DrawLogoScreens();

  const std::uint8_t* memory = machine::TextMemory();
  EXPECT_EQ(Window(), screen_b);
  EXPECT_TRUE(std::equal(screen_a.begin(), screen_a.end(), memory + kCopyRow * kRowBytes));
  for (int offset = 25 * kRowBytes; offset < static_cast<int>(machine::kTextMemorySize);
       offset += 2) {
    if (offset == kCopyRow * kRowBytes) offset += kWindowBytes;
    ASSERT_EQ(memory[offset], 0x20) << "offset " << offset;
    ASSERT_EQ(memory[offset + 1], 0x07) << "offset " << offset;
  }
  // Column 80 is never drawn: its blanks show each region's attribute.
  for (int row = 0; row <= 56; ++row) {
    const std::uint8_t expected = row <= 24 ? after_a : (row >= 31 && row <= 55 ? kEntry : 0x07);
    EXPECT_EQ(memory[row * kRowBytes + 79 * 2 + 1], expected) << "row " << row;
  }
  EXPECT_EQ(machine::CursorColumn(), 10);
  EXPECT_EQ(machine::CursorRow(), 15);
  EXPECT_EQ(machine::CurrentAttribute(), after_b);
}

TEST_F(LogoSceneTest, GlidesDownAndBackRestingASecondAtEachEnd) {
  const Nanos key_time = 7000 * kMs;
  pc.ScheduleKeys({{key_time, false, kSpace}});
  logo::LogoScene();

  for (const Shown& s : recorder.shown) {
    ASSERT_EQ(s.start_address % 80, 0);
    ASSERT_LE(s.start_address, 2480);
    ASSERT_TRUE(s.row_scan % 4 == 0 && s.row_scan <= 12) << int{s.row_scan};
  }
  const std::vector<PositionRun> runs = recorder.Runs();
  // 0 through the fade-in, 4 ... 496, 500, 496 ... 4, 0, 4, ... until the key.
  std::vector<int> expected = {0};
  for (int p = 4; p <= 500; p += 4) expected.push_back(p);
  for (int p = 496; p >= 0; p -= 4) expected.push_back(p);
  ASSERT_GT(runs.size(), expected.size() + 10);
  for (int p = 4; expected.size() < runs.size(); p += 4) expected.push_back(p);
  std::vector<int> positions;
  for (const PositionRun& r : runs) positions.push_back(r.position);
  EXPECT_EQ(positions, expected);

  const std::vector<Shown>& shown = recorder.shown;
  const PositionRun& fade_in = runs.front();
  EXPECT_EQ(shown[fade_in.first].brightness, 0);
  EXPECT_EQ(shown[runs[1].first].brightness, FullBrightness());
  // One pass a frame, but for the rest that holds 496 and 4 before each turn.
  for (std::size_t i = 1; i + 1 < runs.size(); ++i) {
    if (runs[i + 1].position == 500 || runs[i + 1].position == 0) {
      const Nanos rest = shown[runs[i + 1].first].time - shown[runs[i].first].time;
      EXPECT_GE(rest, 1000 * kMs) << "before " << runs[i + 1].position;
      EXPECT_LE(rest, 1000 * kMs + 2 * kFramePeriod) << "before " << runs[i + 1].position;
    } else {
      EXPECT_EQ(runs[i].count, 1u) << "at " << runs[i].position << ", run " << i;
    }
  }
  // The pass after the key is the last; the fade-out holds its position.
  const PositionRun& last = runs.back();
  EXPECT_GT(shown[last.first].time, key_time);
  EXPECT_LE(shown[last.first].time, key_time + 2 * kFramePeriod);
  EXPECT_GT(last.count, 30u);
  EXPECT_EQ(logo::ScrollPosition, last.position);
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(machine::GetDacEntry(static_cast<std::uint8_t>(i)), (machine::PaletteEntry{0, 0, 0}));
  }
  EXPECT_TRUE(machine::KeyWaiting());
  EXPECT_EQ(machine::TakeKey(), ' ');
}

TEST_F(LogoSceneTest, KeyAlreadyWaitingGivesOnePass) {
  pc.PressKey(kSpace);
  logo::LogoScene();

  const std::vector<PositionRun> runs = recorder.Runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].position, 0);
  EXPECT_EQ(runs[1].position, 4);
  EXPECT_EQ(logo::ScrollPosition, 4);
  EXPECT_TRUE(machine::KeyWaiting());
  EXPECT_EQ(machine::TakeKey(), ' ');
  EXPECT_FALSE(machine::KeyWaiting());
}

TEST_F(LogoSceneTest, KeyDuringARestEndsAfterThatPass) {
  // The fade-in ends about 0.8 s in; 124 passes later, at about 2.5 s, the
  // rest before 500 begins.
  pc.ScheduleKeys({{3000 * kMs, false, kSpace}});
  logo::LogoScene();

  const std::vector<PositionRun> runs = recorder.Runs();
  ASSERT_GE(runs.size(), 2u);
  EXPECT_EQ(runs[runs.size() - 2].position, 496);
  EXPECT_EQ(runs.back().position, 500);
  EXPECT_TRUE(machine::KeyWaiting());
}

host::RgbImage Render(machine::Frame frame, const machine::Frame& like) {
  // The same colours for every image compared, in a frame that shows the
  // cursor and blinking text.
  frame.dac = like.dac;
  frame.number = 0;
  host::RgbImage image;
  host::RenderFrame(frame, image);
  return image;
}

// Scan lines [from, from + count) of one image against [to, ...) of another.
bool SameLines(const host::RgbImage& a, int from, const host::RgbImage& b, int to, int count) {
  const std::size_t line = static_cast<std::size_t>(a.width) * 3;
  return std::memcmp(a.pixels.data() + from * line, b.pixels.data() + to * line, count * line) == 0;
}

bool BlackLines(const host::RgbImage& a, int from, int count) {
  const std::size_t line = static_cast<std::size_t>(a.width) * 3;
  return std::all_of(a.pixels.begin() + from * line, a.pixels.begin() + (from + count) * line,
                     [](std::uint8_t b) { return b == 0; });
}

TEST_F(LogoSceneTest, DisplayShowsTheScrollAsTheAdapterWould) {
  for (int p : {0, 4, 496, 500}) recorder.wanted[p] = nullptr;
  pc.ScheduleKeys({{3600 * kMs, false, kSpace}});
  logo::LogoScene();
  for (const auto& [p, frame] : recorder.wanted) ASSERT_TRUE(frame) << "position " << p;
  const machine::Frame& like = *recorder.wanted[500];

  // Position 0 is the window; the cursor stands on row 15, column 10.
  machine::Frame window = *recorder.wanted[0];
  const host::RgbImage at0 = Render(window, like);
  window.cursor_start |= 0x20;
  EXPECT_FALSE(SameLines(Render(window, like), 14 * 16, at0, 14 * 16, 16));
  // Four scan lines further, everything moves up by four, the cursor with it,
  // and the top of the gap's first row comes in at the bottom.
  const host::RgbImage at4 = Render(*recorder.wanted[4], like);
  EXPECT_TRUE(SameLines(at4, 0, at0, 4, 396));
  EXPECT_TRUE(BlackLines(at4, 396, 4));

  // 496 shows the copy of LogoScreenA exactly as if it were the window.
  machine::Frame copy = *recorder.wanted[496];
  std::memcpy(copy.memory.data(), copy.memory.data() + kCopyRow * kRowBytes, kWindowBytes);
  copy.start_address = 0;
  copy.preset_row_scan = 0;
  copy.cursor_start |= 0x20;
  const host::RgbImage at496 = Render(*recorder.wanted[496], like);
  EXPECT_TRUE(SameLines(at496, 0, Render(copy, like), 0, 400));
  const host::RgbImage at500 = Render(*recorder.wanted[500], like);
  EXPECT_TRUE(SameLines(at500, 0, at496, 4, 396));
  EXPECT_TRUE(BlackLines(at500, 396, 4));
}

}  // namespace

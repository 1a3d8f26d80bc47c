/*
 * Checks PromptScreen, which lays lines of text out as an 80-column text-mode frame. The first two
 * tests read the frame's memory and cursor fields, with Row turning memory back into text. The
 * last compares rendered pixels through Picture, since blinking shows only once a frame is drawn.
 */
#include "web/driver/start_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "host/display/frame_renderer.h"

namespace web {
namespace {

// A cell takes two bytes, character then attribute, so row 2 starts at byte 320. On a blank row
// find_last_not_of gives npos, and npos + 1 wraps to 0, leaving an empty string.
std::string Row(const machine::Frame& frame, int row) {
  std::string text;
  for (int column = 0; column < 80; ++column)
    text += static_cast<char>(frame.memory[2 * (row * 80 + column)]);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(PromptScreen, ShowsItsLinesInGreyWithTheCursorAfterTheLast) {
  const std::array<std::string_view, 3> lines = {"C:\\>INTRO", "", "Press a key"};
  const machine::Frame frame = PromptScreen(lines, 42);
  EXPECT_EQ(frame.mode, 3);
  EXPECT_EQ(frame.number, 42);
  EXPECT_EQ(Row(frame, 0), "C:\\>INTRO");
  EXPECT_EQ(Row(frame, 1), "");
  EXPECT_EQ(Row(frame, 2), "Press a key");
  EXPECT_EQ(Row(frame, 3), "");
  EXPECT_EQ(frame.memory[1], 0x07);
  // Counted in cells, not bytes: "Press a key" has 11 characters, so the cursor is at cell 171.
  EXPECT_EQ(frame.cursor_location, 2 * 80 + 11);
  EXPECT_EQ(frame.cursor_start, 0x0D);
  EXPECT_EQ(frame.cursor_end, 0x0E);
}

TEST(PromptScreen, KeepsToTheScreensSize) {
  const std::string wide(100, 'x');
  std::array<std::string_view, 30> lines;
  lines.fill(wide);
  const machine::Frame frame = PromptScreen(lines, 0);
  EXPECT_EQ(Row(frame, 24), std::string(80, 'x'));
  // With 25 full rows the cells run from 0 to 1999, so cursor location 2000 is just past the last
  // one.
  EXPECT_EQ(frame.cursor_location, 24 * 80 + 80);
}

std::vector<std::uint8_t> Picture(const machine::Frame& frame) {
  host::RgbImage image;
  host::RenderFrame(frame, image);
  return image.pixels;
}

// The page draws a prompt again only at the frame NextTextBlink names: the
// cursor must neither change before it nor stay as it was there.
TEST(PromptScreen, LooksTheSameUntilItsNextBlink) {
  const std::array<std::string_view, 1> lines = {"C:\\>"};
  for (std::int64_t number : {0, 1, 7, 8, 15, 16, 1001}) {
    SCOPED_TRACE(number);
    const std::int64_t next = host::NextTextBlink(number);
    ASSERT_GT(next, number);
    const auto picture = Picture(PromptScreen(lines, number));
    for (std::int64_t later = number + 1; later < next; ++later) {
      EXPECT_EQ(Picture(PromptScreen(lines, later)), picture) << later;
    }
    EXPECT_NE(Picture(PromptScreen(lines, next)), picture);
  }
}

}  // namespace
}  // namespace web

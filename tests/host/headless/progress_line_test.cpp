/*
 * Drives a ProgressLine with a clock, a terminal width and frame times that the tests set, and
 * compares the exact bytes it writes to a temporary file. The clock's start counts from
 * construction, so a test moves it on only after making the line. Each text follows a carriage
 * return and ends by erasing the rest of the row.
 */
#include "host/headless/progress_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Leaves the position at the end, so that the next write lands after the text just read.
std::string Written(std::FILE* f) {
  std::fflush(f);
  std::rewind(f);
  std::string text;
  for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
  std::fseek(f, 0, SEEK_END);
  return text;
}

TEST(ProgressLine, ShowsAfterASecondAndRewritesItselfInPlace) {
  std::FILE* out = std::tmpfile();
  double wall = 100.0;
  host::ProgressLine line(
      out, 0, [&] { return wall; }, [] { return 80; });
  machine::Frame frame;
  frame.time = 2 * machine::kNanosPerSecond;
  wall = 100.5;
  line.OnFrame(frame);
  EXPECT_EQ(Written(out), "") << "a short run shows nothing";
  wall = 101.0;
  frame.time = 4 * machine::kNanosPerSecond;
  line.OnFrame(frame);
  const std::string first = "\rbbsintro: 4.0 s of the show done, 4.0x real time\x1b[K";
  EXPECT_EQ(Written(out), first);
  wall = 101.1;
  line.OnFrame(frame);
  EXPECT_EQ(Written(out), first) << "not again within a quarter second";
  // The speed is taken over the whole run: 10 s of show in 2 s is 5.0x, where the 6 s since the
  // last line would give 6.0x.
  wall = 102.0;
  frame.time = 10 * machine::kNanosPerSecond;
  line.OnFrame(frame);
  line.Clear();
  EXPECT_EQ(Written(out).substr(first.size()),
            "\rbbsintro: 10.0 s of the show done, 5.0x real time\x1b[K\r\x1b[K");
  std::fclose(out);
}

// While the keys last, the line tells their end and the time left to it; on
// a narrow terminal it drops what does not fit rather than wrap.
TEST(ProgressLine, TellsTheTimeLeftAndFitsTheTerminal) {
  struct Case {
    double scripted, done;
    int columns;
    const char* line;
  };
  // After 2 s of wall time, 10 s done is 5.0x, and the remaining 40 s take 8 s. The text may fill
  // one column less than the terminal: all 52 characters need 53 columns, and at 52 the last part
  // goes. A first part that is still too long is cut, but one character stays even at 0 columns.
  const Case cases[] = {
      {50, 10, 80, "bbsintro: 10.0 s of 50.0 s, 5.0x real time, 8 s left"},
      {50, 10, 53, "bbsintro: 10.0 s of 50.0 s, 5.0x real time, 8 s left"},
      {50, 10, 52, "bbsintro: 10.0 s of 50.0 s, 5.0x real time"},
      {50, 10, 27, "bbsintro: 10.0 s of 50.0 s"},
      {50, 10, 20, "bbsintro: 10.0 s of"},
      {50, 10, 0, "b"},
      {50, 60, 80, "bbsintro: 60.0 s of the show done, 30.0x real time"},
      {0, 10, 40, "bbsintro: 10.0 s of the show done"},
  };
  for (const Case& c : cases) {
    std::FILE* out = std::tmpfile();
    double wall = 0;
    host::ProgressLine line(
        out, c.scripted, [&] { return wall; }, [&] { return c.columns; });
    machine::Frame frame;
    frame.time = static_cast<machine::Nanos>(c.done * machine::kNanosPerSecond);
    wall = 2.0;
    line.OnFrame(frame);
    EXPECT_EQ(Written(out), std::string("\r") + c.line + "\x1b[K") << c.columns;
    std::fclose(out);
  }
}

TEST(ProgressLine, SaysWhatItIsToldAsFarAsItFits) {
  std::FILE* out = std::tmpfile();
  int columns = 80;
  host::ProgressLine line(
      out, 0, [] { return 0.0; }, [&] { return columns; });
  line.Say("bbsintro: finishing the video");
  // The width is asked for again at each line; 12 columns leave 11 characters.
  columns = 12;
  line.Say("bbsintro: finishing the video");
  line.Clear();
  EXPECT_EQ(Written(out), "\rbbsintro: finishing the video\x1b[K\rbbsintro: f\x1b[K\r\x1b[K");
  std::fclose(out);
}

TEST(ProgressLine, ClearingALineNeverShownWritesNothing) {
  std::FILE* out = std::tmpfile();
  host::ProgressLine line(out, 0, [] { return 0.0; });
  line.Clear();
  EXPECT_EQ(Written(out), "");
  std::fclose(out);
}

}  // namespace

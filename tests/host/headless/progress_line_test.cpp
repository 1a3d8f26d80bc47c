/*
 * Checks the text a progress line writes, with a temporary file as its output and a variable as
 * its wall clock. The line reads that variable through a callback, so the tests move time by hand
 * and never wait.
 */
#include "host/headless/progress_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Leaves the position at the end, so that whatever the line writes next follows the text already
// read.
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
  host::ProgressLine line(out, [&] { return wall; });
  machine::Frame frame;
  frame.time = 2 * machine::kNanosPerSecond;
  wall = 100.5;
  line.OnFrame(frame);
  EXPECT_EQ(Written(out), "") << "a short run shows nothing";
  wall = 101.0;
  frame.time = 4 * machine::kNanosPerSecond;
  line.OnFrame(frame);
  // The rate is show time over wall time since the line was made: 4 s in 101 - 100 = 1 s is 4.0x,
  // and later 10 s in 2 s is 5.0x.
  const std::string first = "\rbbsintro: 4.0 s of the show done, 4.0x real time\x1b[K";
  EXPECT_EQ(Written(out), first);
  wall = 101.1;
  line.OnFrame(frame);
  EXPECT_EQ(Written(out), first) << "not again within a quarter second";
  wall = 102.0;
  frame.time = 10 * machine::kNanosPerSecond;
  line.OnFrame(frame);
  line.Clear();
  EXPECT_EQ(Written(out).substr(first.size()),
            "\rbbsintro: 10.0 s of the show done, 5.0x real time\x1b[K\r\x1b[K");
  std::fclose(out);
}

TEST(ProgressLine, ClearingALineNeverShownWritesNothing) {
  std::FILE* out = std::tmpfile();
  host::ProgressLine line(out, [] { return 0.0; });
  line.Clear();
  EXPECT_EQ(Written(out), "");
  std::fclose(out);
}

}  // namespace

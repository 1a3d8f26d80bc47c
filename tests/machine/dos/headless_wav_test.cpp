#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "machine/hardware/display_timing.h"
#include "tests/support/sample_recorder.h"

namespace {

namespace fs = std::filesystem;
using music_test::Peak;

constexpr int kRate = 48'000;

std::vector<std::uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t Le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b.at(at + i);
  return v;
}

// The program as a user runs it, headless with these keys.
class HeadlessWavTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("bbsintro-wav-" + std::to_string(getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  int Run(const std::string& wav, const std::string& extra = "") {
    const std::string command = std::string(BBSINTRO) + " --headless --keys 3s:space,6s:space" +
                                " --wav " + (dir / wav).string() + extra + " >/dev/null";
    return std::system(command.c_str());
  }

  // The samples of a 16-bit mono 48 kHz PCM file, after checking its header.
  std::vector<std::int16_t> Samples(const std::vector<std::uint8_t>& file) {
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "RIFF");
    EXPECT_EQ(Le(file, 4, 4), file.size() - 8);
    EXPECT_EQ(Le(file, 20, 2), 1u);  // PCM
    EXPECT_EQ(Le(file, 22, 2), 1u);  // mono
    EXPECT_EQ(Le(file, 24, 4), std::uint32_t{kRate});
    EXPECT_EQ(Le(file, 34, 2), 16u);
    EXPECT_EQ(Le(file, 40, 4), file.size() - 44);
    std::vector<std::int16_t> samples;
    for (std::size_t i = 44; i + 1 < file.size(); i += 2) {
      samples.push_back(static_cast<std::int16_t>(Le(file, i, 2)));
    }
    return samples;
  }

  fs::path dir;
};

TEST_F(HeadlessWavTest, TheSoundOfARunIsItsMusicThenSilence) {
  ASSERT_EQ(Run("a.wav", " --png " + (dir / "frames").string()), 0);
  const std::vector<std::int16_t> samples = Samples(ReadFile(dir / "a.wav"));
  ASSERT_TRUE(fs::exists(dir / "a.wav"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2)
      << "only the WAV file and the frames are left";

  // As long as the run: the last frame ends within the last frame period.
  const auto frames =
      std::distance(fs::directory_iterator(dir / "frames"), fs::directory_iterator());
  const double seconds = double(samples.size()) / kRate;
  EXPECT_GE(seconds, frames / machine::kFramesPerSecond);
  EXPECT_LT(seconds, (frames + 1) / machine::kFramesPerSecond);

  // The songs sound in both scenes (picture to 3 s, logo from about 4.6 s to 6 s)...
  auto at = [](double t) { return static_cast<std::int64_t>(t * kRate); };
  for (double t = 0.1; t < 5.9; t += 0.5) {
    if (t > 2.9 && t < 4.6) continue;
    EXPECT_GT(Peak(samples, at(t), at(t + 0.5)), 100) << "at " << t << " s";
  }
  // ...and the second one dips, stops and leaves exact silence for the
  // credits' fade-in and last pause, 1.73 s.
  const std::int64_t end = samples.size();
  EXPECT_GT(Peak(samples, end - at(2.2), end - at(1.75)), 100);
  EXPECT_EQ(Peak(samples, end - at(1.7), end), 0);
}

TEST_F(HeadlessWavTest, RunsWithTheSameKeysSoundTheSame) {
  ASSERT_EQ(Run("a.wav"), 0);
  ASSERT_EQ(Run("b.wav"), 0);
  const auto a = ReadFile(dir / "a.wav"), b = ReadFile(dir / "b.wav");
  EXPECT_GT(a.size(), 44u + 2 * 8 * kRate);
  EXPECT_TRUE(a == b) << "the two files differ";
}

TEST_F(HeadlessWavTest, AFileThatCannotBeWrittenEndsTheRunAtOnce) {
  EXPECT_EQ(
      WEXITSTATUS(std::system(
          (std::string(BBSINTRO) + " --headless --wav /proc/nowhere/x.wav 2>/dev/null").c_str())),
      1);
}

}  // namespace

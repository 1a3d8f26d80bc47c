// Runs the build's resource step on a copy of our items with one of them
// broken, as a maintainer's edit might break it, and with a pack of other
// content in place of ours.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/resources/png_fixture.h"

namespace {

namespace fs = std::filesystem;

class EmbedToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Test name and process id keep tests that run at the same time apart; remains under the same
    // name are cleared before the copy.
    dir_ = fs::temp_directory_path() / ("embed_tool_test_" + name + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::copy(RESOURCE_DIR, dir_, fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const std::string& name, const std::string& bytes) {
    // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
    // statement, so the file is complete before the tool reads it.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }

  // Runs the tool on the copy of ours, and the pack if one is given; returns
  // its exit status and fills `output` with what it printed.
  int Run(std::string& output, const fs::path& pack = {}) {
    std::string command = std::string("'") + EMBED_TOOL + "' '" + (dir_ / "out.cpp").string() +
                          "' '" + (dir_ / "out.cpp.d").string() + "' '" + dir_.string() + "'";
    if (!pack.empty()) command += " '" + pack.string() + "'";
    command += " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir_;
};

TEST_F(EmbedToolTest, WritesTheSourceForSoundItems) {
  std::string output;
  EXPECT_EQ(Run(output), 0) << output;
  EXPECT_EQ(output, "");
  EXPECT_TRUE(fs::exists(dir_ / "out.cpp"));
}

TEST_F(EmbedToolTest, StopsOnABrokenItemNamingFileItemPositionAndRule) {
  Write("texts/title_line.txt", "  a title\\x0Dwith a carriage return\n");
  std::string output;
  EXPECT_EQ(Run(output), 1);
  EXPECT_EQ(output, (dir_ / "texts/title_line.txt").string() +
                        ": TitleLine: character 10: control byte 0x0D would move the cursor or "
                        "beep\n"
                        "embed_resources: the items above break their rules\n");
  EXPECT_FALSE(fs::exists(dir_ / "out.cpp"));
}

TEST_F(EmbedToolTest, NamesAMissingFile) {
  fs::remove(dir_ / "logos/logo_screen_b.cct");
  std::string output;
  EXPECT_EQ(Run(output), 1);
  EXPECT_NE(output.find((dir_ / "logos/logo_screen_b.cct").string() +
                        ": LogoScreenB: the file is missing\n"),
            std::string::npos)
      << output;
}

TEST_F(EmbedToolTest, ShowsAFewProblemsOfAnItemAndCountsTheRest) {
  Write("texts/scroll_message_3.txt", std::string(214, '\x7F') + "\n");
  std::string output;
  EXPECT_EQ(Run(output), 1);
  EXPECT_NE(output.find("ScrollMessages[3]: source column 10: write control bytes as \\xHH"),
            std::string::npos)
      << output;
  EXPECT_EQ(output.find("ScrollMessages[3]: source column 11:"), std::string::npos) << output;
  EXPECT_NE(output.find("... and 205 more problems"), std::string::npos) << output;
}

std::string Bytes(const std::vector<std::uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

// A picture of the given size with one lit pixel (index 11) at (x, y).
std::string PictureWith(int width, int height, int x, int y) {
  std::vector<std::uint8_t> pixels(width * height, 0);
  // The arguments are x then y while the messages name row then column: 60, 45 is reported as row
  // 45, column 60.
  pixels[y * width + x] = 11;
  return Bytes(resources::EncodePng(width, height, PNG_COLOR_TYPE_PALETTE, pixels));
}

// A pack of other content replaces what it holds; each rule the show relies
// on refuses a breaking item there, naming the file, the item, the place and
// the rule.
TEST_F(EmbedToolTest, EachRuleRefusesABreakingItemOfOtherContent) {
  struct Case {
    const char* file;
    std::string bytes;
    std::string message;  // after the file's path and ": "
  };
  const Case cases[] = {
      {"texts/scroll_message_2.txt", "\n",
       "ScrollMessages[2]: length 0: a message holds 1 to 255 characters"},
      {"texts/scroll_message_1.txt", std::string(256, 'a') + "\n",
       "ScrollMessages[1]: length 256: a message holds 1 to 255 characters"},
      {"texts/scroll_message_3.txt", "a message \\xB0 shaded\n",
       "ScrollMessages[3]: character 11: byte 0xB0 is outside the scroller's 0x20..0x7E"},
      {"texts/credit_line.txt", std::string(78, 'c') + "\n",
       "CreditLine: length 78: more than 77 characters after the bullet would wrap the line"},
      {"scene/scene_picture.png", PictureWith(136, 92, 10, 10),
       "ScenePicture: 136 x 92 pixels: must be 136 x 91 pixels"},
      {"scene/scene_picture.png", PictureWith(136, 91, 60, 45),
       "ScenePicture: row 45, column 60: rows 0-2, 45, 90 and columns 0, 1, 134, 135 must be "
       "transparent"},
      {"scene/scene_palette.txt", "12 1 2 3\n165 1 2 3\n",
       "ScenePaletteTable: record 2 (index 165): only DAC entries 11..164 are the picture's; the "
       "others belong to the bars, scroller and wipes"},
      {"scene/scene_palette.txt", "12 1 2 3\n",
       "ScenePicture: row 3, column 2: DAC index 11 has no palette record"},
      {"logos/logo_screen_a.cct", "@0F" + std::string(81, 'x') + "\xFF",
       "LogoScreenA: byte 84 (line 2, column 1): the line runs past column 80: this character "
       "would stand on the next row"},
      {"logos/logo_screen_b.cct", "ab@0F\xFF",
       "LogoScreenB: byte 3 (line 1, column 3): a colour code needs two digits and a character "
       "before the terminator"},
      {"songs/song_two.hsc", std::string(1000, '\0'),
       "SongTwo: offset 1000: the module ends before its order list does, at offset 1587"},
  };
  const fs::path other = dir_ / "other";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    fs::remove_all(other);
    fs::create_directories((other / c.file).parent_path());
    std::ofstream(other / c.file, std::ios::binary) << c.bytes;
    if (std::string(c.file) == "scene/scene_picture.png") {
      // A table with the picture: its pixel values are the table's entries.
      std::ofstream(other / "scene/scene_palette.txt") << "11 10 20 30\n";
    }
    if (std::string(c.file) == "scene/scene_palette.txt") {
      // The picture that goes with the table: one pixel of index 11 at row 3, column 2.
      std::ofstream(other / "scene/scene_picture.png", std::ios::binary)
          << PictureWith(136, 91, 2, 3);
    }
    std::string output;
    EXPECT_EQ(Run(output, other), 1);
    const std::string path = (other / (std::string(c.file) == "scene/scene_palette.txt" &&
                                               c.message.starts_with("ScenePicture")
                                           ? "scene/scene_picture.png"
                                           : c.file))
                                 .string();
    EXPECT_NE(output.find(path + ": " + c.message + "\n"), std::string::npos) << output;
  }
  // Sound items of its own replace ours, and the rest stay.
  fs::remove_all(other);
  fs::create_directories(other / "texts");
  std::ofstream(other / "texts/title_line.txt") << "  another title\n";
  std::string output;
  EXPECT_EQ(Run(output, other), 0) << output;
  std::ifstream source(dir_ / "out.cpp");
  const std::string text((std::istreambuf_iterator<char>(source)),
                         std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("TitleLine = {15, {"), std::string::npos);
  // The build runs the step again when a folder changes: a file removed from
  // the pack, or from ours, changes no file the step read, only its folder.
  std::ifstream depfile(dir_ / "out.cpp.d");
  const std::string dependencies((std::istreambuf_iterator<char>(depfile)),
                                 std::istreambuf_iterator<char>());
  for (const fs::path& folder : {other, other / "texts", dir_ / "texts", dir_ / "songs"}) {
    EXPECT_NE(dependencies.find(" " + folder.string() + " "), std::string::npos)
        << folder << " in " << dependencies;
  }
}

}  // namespace

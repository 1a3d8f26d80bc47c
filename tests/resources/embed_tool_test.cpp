// Runs the build's resource step on a copy of the items with one of them
// broken, as a maintainer's edit might break it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

class EmbedToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir_ = fs::temp_directory_path() / ("embed_tool_test_" + name + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::copy(RESOURCE_DIR, dir_, fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }

  // Runs the tool; returns its exit status and fills `output` with what it printed.
  int Run(std::string& output) {
    const std::string command = std::string("'") + EMBED_TOOL + "' '" +
                                (dir_ / "out.cpp").string() + "' '" + dir_.string() + "' 2>&1";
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
                        "embed_resources: the built-in items above break their rules\n");
  EXPECT_FALSE(fs::exists(dir_ / "out.cpp"));
}

TEST_F(EmbedToolTest, NamesAMissingFile) {
  fs::remove(dir_ / "logos/logo_screen_b.cct");
  std::string output;
  EXPECT_EQ(Run(output), 1);
  EXPECT_NE(output.find((dir_ / "logos/logo_screen_b.cct").string() + ": cannot read the file\n"),
            std::string::npos)
      << output;
}

TEST_F(EmbedToolTest, ShowsAFewProblemsOfAnItemAndCountsTheRest) {
  Write("texts/scroll_message_3.txt", std::string(214, '~') + "\n");
  std::string output;
  EXPECT_EQ(Run(output), 1);
  EXPECT_NE(output.find("ScrollMessages[3]: character 10: byte 0x7E is outside"), std::string::npos)
      << output;
  EXPECT_EQ(output.find("ScrollMessages[3]: character 11:"), std::string::npos) << output;
  EXPECT_NE(output.find("... and 204 more problems"), std::string::npos) << output;
}

}  // namespace

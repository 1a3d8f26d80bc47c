// Screenshots taken in the window.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/window/screenshot.h"

namespace {

TEST(Screenshot, NamedByTheTimeAndNeverOverAnotherFile) {
  const auto dir = std::filesystem::temp_directory_path() / "bbsintro_screenshot_test";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto previous = std::filesystem::current_path();
  // Names are made without a directory, so the test works from inside its own empty one.
  std::filesystem::current_path(dir);
  std::tm when{};
  // tm_year counts from 1900 and tm_mon from 0, so month 2 comes out as 03.
  when.tm_year = 2024 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 9;
  when.tm_hour = 7;
  when.tm_min = 5;
  when.tm_sec = 3;
  EXPECT_EQ(host::ScreenshotName(when), "bbsintro-20240309-070503.png");
  // The file must really exist for the next call to move on to the suffix -2.
  std::ofstream("bbsintro-20240309-070503.png") << "taken";
  EXPECT_EQ(host::ScreenshotName(when), "bbsintro-20240309-070503-2.png");
  std::ofstream("bbsintro-20240309-070503-2.png") << "taken";
  EXPECT_EQ(host::ScreenshotName(when), "bbsintro-20240309-070503-3.png");

  host::RgbImage image{2, 1, {255, 0, 0, 0, 0, 255}};
  const std::string saved = host::SaveScreenshot(image);
  // SaveScreenshot takes no time from the test, so only the prefix of its name can be foretold.
  EXPECT_EQ(saved.rfind("bbsintro-", 0), 0u) << saved;
  EXPECT_TRUE(std::filesystem::exists(saved));
  // Step out of the directory before it is deleted.
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(dir);
}

}  // namespace

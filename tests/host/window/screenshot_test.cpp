// Screenshots taken in the window: their names, and the folder they go to.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/window/screenshot.h"

namespace {

namespace fs = std::filesystem;

// Clears away what an earlier run may have left, since a test that stops at a fatal failure does
// not reach its own clean-up, and old files would change the names expected here.
fs::path FreshDir(const char* name) {
  const fs::path dir = fs::temp_directory_path() / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TEST(Screenshot, NamedByTheTimeAndNeverOverAnotherFile) {
  const fs::path dir = FreshDir("bbsintro_screenshot_test");
  const auto previous = fs::current_path();
  // Without a folder the name is checked against the current directory, so the test moves into its
  // own. The setting belongs to the whole process and is put back before the folder is deleted.
  fs::current_path(dir);
  std::tm when{};
  // tm_year counts from 1900 and tm_mon from 0, so month 2 is March and the name has 20240309.
  when.tm_year = 2024 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 9;
  when.tm_hour = 7;
  when.tm_min = 5;
  when.tm_sec = 3;
  EXPECT_EQ(host::ScreenshotName(when), "bbsintro-20240309-070503.png");
  // The temporary stream creates the file and closes it at the end of the statement, so the name
  // is taken by the next call.
  std::ofstream("bbsintro-20240309-070503.png") << "taken";
  EXPECT_EQ(host::ScreenshotName(when), "bbsintro-20240309-070503-2.png");
  std::ofstream("bbsintro-20240309-070503-2.png") << "taken";
  EXPECT_EQ(host::ScreenshotName(when), "bbsintro-20240309-070503-3.png");
  fs::create_directory("shots");
  std::ofstream("shots/bbsintro-20240309-070503.png") << "taken";
  // The number is counted in the folder asked for: "shots" holds one file, so -2 is free there
  // although the current folder is already at -3.
  EXPECT_EQ(host::ScreenshotName(when, "shots"), "shots/bbsintro-20240309-070503-2.png");
  fs::current_path(previous);
  fs::remove_all(dir);
}

// The folder xdg-user-dir PICTURES names, as the desktop keeps it.
TEST(Screenshot, GoesToThePicturesFolder) {
  const fs::path dir = FreshDir("bbsintro_pictures_test");
  const std::string home = (dir / "home").string(), config = (dir / "config").string(),
                    shots = (dir / "shots").string();
  // "home/Fotos" is left out on purpose, as one case needs a folder that the file names but that
  // does not exist.
  for (const char* folder : {"home/.config", "home/Pictures", "home/Bilder", "shots", "config"}) {
    fs::create_directories(dir / folder);
  }
  struct Case {
    const char* what;
    std::string user_dirs;  // ~/.config/user-dirs.dirs, if any
    bool config_home;       // the file in $XDG_CONFIG_HOME instead
    const char* pictures;   // $XDG_PICTURES_DIR
    std::string folder;
  };
  // An empty folder in the result means the current one. The file wins over the environment even
  // when its folder is missing: that case has /tmp in the environment and still expects the
  // current folder.
  const Case cases[] = {
      {"the file's, under the home folder", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", false, nullptr,
       home + "/Bilder"},
      {"the file's over the environment's", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", false, "/tmp",
       home + "/Bilder"},
      {"an absolute path, among other lines",
       ("# written by xdg-user-dirs-update\nXDG_MUSIC_DIR=\"$HOME/Music\"\n"
        "XDG_PICTURES_DIR=\"" +
        shots + "\"\n"),
       false, nullptr, shots},
      {"the file in $XDG_CONFIG_HOME", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", true, nullptr,
       home + "/Pictures"},
      {"a folder that is not there: the current one", "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n", false,
       "/tmp", ""},
      {"the home folder, no pictures folder: the current one", "XDG_PICTURES_DIR=\"$HOME/\"\n",
       false, nullptr, ""},
      {"no file: the environment's", "", false, shots.c_str(), shots},
      {"neither: the current one", "", false, nullptr, ""},
  };
  for (const Case& c : cases) {
    // Both places are emptied first, so that a case cannot find the file of the one before it.
    fs::remove(dir / "home/.config/user-dirs.dirs");
    fs::remove(dir / "config/user-dirs.dirs");
    if (!c.user_dirs.empty()) {
      std::ofstream(dir / (c.config_home ? "config" : "home/.config") / "user-dirs.dirs")
          << c.user_dirs;
    }
    // The places hold plain pointers into strings owned by the test, with null for a variable that
    // is not set, so the process's own environment need not be touched.
    const host::UserDirsPlaces places{home.c_str(), c.config_home ? config.c_str() : nullptr,
                                      c.pictures};
    EXPECT_EQ(host::PicturesFolder(places), c.folder) << c.what;
  }
  fs::remove_all(dir);
}

TEST(Screenshot, SavedThereOrSaysWhyNot) {
  const fs::path dir = FreshDir("bbsintro_saved_test");
  // Pointing this at an empty folder keeps the user's own user-dirs.dirs from being found, which
  // would win over the XDG_PICTURES_DIR set next.
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  setenv("XDG_PICTURES_DIR", dir.c_str(), 1);
  const host::RgbImage image{2, 1, {255, 0, 0, 0, 0, 255}};
  const host::Result<std::string> saved = host::SaveScreenshot(image);
  ASSERT_TRUE(saved) << saved.error();
  // rfind from position 0 can match only at the very start, so this is a test for the prefix.
  EXPECT_EQ(saved->rfind((dir / "bbsintro-").string(), 0), 0u) << *saved;
  EXPECT_TRUE(fs::exists(*saved)) << *saved;
  // A folder nobody may write in, not even root.
  setenv("XDG_PICTURES_DIR", "/proc", 1);
  const host::Result<std::string> refused = host::SaveScreenshot(image);
  ASSERT_FALSE(refused);
  // /proc exists, so it is accepted as the folder and the failure comes with the writing; the
  // error must name the file that was tried.
  EXPECT_NE(refused.error().find("/proc/bbsintro-"), std::string::npos) << refused.error();
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_PICTURES_DIR");
  fs::remove_all(dir);
}

}  // namespace

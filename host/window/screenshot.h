#pragma once

#include <ctime>
#include <string>

#include "host/display/frame_renderer.h"
#include "host/shared/result.h"

namespace host {

// Where the desktop keeps pictures, as xdg-user-dir PICTURES tells it:
// XDG_PICTURES_DIR of $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/ without
// it), else of the environment; "" (the current folder) where neither names
// a folder that is there, or names the home folder itself (no pictures
// folder, in that file's terms).
struct UserDirsPlaces {
  const char* home = nullptr;
  const char* config_home = nullptr;
  const char* pictures = nullptr;  // $XDG_PICTURES_DIR
};
std::string PicturesFolder(const UserDirsPlaces& places);
UserDirsPlaces UserDirsFromEnvironment();

// The name a screenshot taken at `local` time gets in `folder` ("" for the
// current one): bbsintro-YYYYMMDD-HHMMSS.png, or with -2, -3, ... before
// ".png" when a file of that name is there already.
std::string ScreenshotName(const std::tm& local, const std::string& folder = "");

// Saves the picture under ScreenshotName(now) in the pictures folder; where
// it went.
Result<std::string> SaveScreenshot(const RgbImage& image);

}  // namespace host

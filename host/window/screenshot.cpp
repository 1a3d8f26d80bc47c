/*
 * Saves a picture as a PNG named after the local time. The folder comes from the user-dirs file or
 * else the environment, and counts only if it exists and is not the home folder; otherwise an
 * empty name leads to the current folder. SaveScreenshot gathers clock and environment and hands
 * them on as arguments.
 */
#include "host/window/screenshot.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "host/outputs/png_writer.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// The value of XDG_PICTURES_DIR="..." in user-dirs.dirs, with $HOME at its
// start put in; "" where the file does not set it.
std::string FromUserDirs(const fs::path& file, const std::string& home) {
  std::ifstream in(file);
  std::string line, value;
  const std::string key = "XDG_PICTURES_DIR=\"";
  while (std::getline(in, line)) {
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
    const std::size_t end = line.rfind('"');
    // If the last quote is the opening one, the value is never closed and the line is skipped. In
    // XDG_PICTURES_DIR="$HOME/Pictures" the key takes 18 characters and the last quote is at 32,
    // which leaves 14 for the value.
    if (end <= start + key.size() - 1) continue;
    value = line.substr(start + key.size(), end - start - key.size());
  }
  if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
  return value;
}

bool IsPicturesFolder(const std::string& folder, const std::string& home) {
  std::error_code ec;
  if (folder.empty() || !fs::is_directory(folder, ec)) return false;
  // Compares what the paths lead to, not their spelling, so a link to the home folder is turned
  // down too.
  return home.empty() || !fs::equivalent(folder, home, ec);
}

}  // namespace

UserDirsPlaces UserDirsFromEnvironment() {
  return {std::getenv("HOME"), std::getenv("XDG_CONFIG_HOME"), std::getenv("XDG_PICTURES_DIR")};
}

std::string PicturesFolder(const UserDirsPlaces& places) {
  const std::string home = places.home ? places.home : "";
  fs::path config = places.config_home && *places.config_home ? fs::path(places.config_home)
                    : home.empty()                            ? fs::path()
                                                              : fs::path(home) / ".config";
  if (!config.empty()) {
    const std::string folder = FromUserDirs(config / "user-dirs.dirs", home);
    // A folder named in the file settles it: if that one is turned down, the environment is not
    // asked.
    if (!folder.empty()) return IsPicturesFolder(folder, home) ? folder : "";
  }
  const std::string folder = places.pictures ? places.pictures : "";
  return IsPicturesFolder(folder, home) ? folder : "";
}

std::string ScreenshotName(const std::tm& local, const std::string& folder) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "bbsintro-%Y%m%d-%H%M%S", &local);
  const fs::path in = folder;
  std::string name = (in / (std::string(stamp) + ".png")).string();
  std::error_code ec;
  // With `ec` given, a failed look counts as not there and ends the loop instead of throwing.
  for (int n = 2; fs::exists(name, ec); ++n) {
    name = (in / (std::string(stamp) + "-" + std::to_string(n) + ".png")).string();
  }
  return name;
}

Result<std::string> SaveScreenshot(const RgbImage& image) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string name = ScreenshotName(local, PicturesFolder(UserDirsFromEnvironment()));
  if (const Result<> written = WritePng(name, image); !written) return written.failure();
  return name;
}

}  // namespace host

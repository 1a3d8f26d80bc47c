/*
 * Writes a picture as a PNG file named after the local time.
 */
#include "host/window/screenshot.h"

#include <filesystem>

#include "host/outputs/png_writer.h"

namespace host {

std::string ScreenshotName(const std::tm& local) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "bbsintro-%Y%m%d-%H%M%S", &local);
  std::string name = std::string(stamp) + ".png";
  std::error_code ec;
  // Starts at 2 because the plain name counts as the first. With `ec` given, a failed check
  // returns false instead of throwing, which ends the search with the current name.
  for (int n = 2; std::filesystem::exists(name, ec); ++n) {
    name = std::string(stamp) + "-" + std::to_string(n) + ".png";
  }
  return name;
}

std::string SaveScreenshot(const RgbImage& image) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string name = ScreenshotName(local);
  const std::string error = WritePng(name, image);
  return error.empty() ? name : "cannot save a screenshot: " + error;
}

}  // namespace host

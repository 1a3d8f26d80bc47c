#pragma once

#include <ctime>
#include <string>

#include "host/display/frame_renderer.h"

namespace host {

// The name a screenshot taken at `local` time gets in the current directory:
// bbsintro-YYYYMMDD-HHMMSS.png, or with -2, -3, ... before ".png" when a file
// of that name is there already.
std::string ScreenshotName(const std::tm& local);

// Saves the picture under ScreenshotName(now); returns the name, or an error
// message starting with "cannot".
std::string SaveScreenshot(const RgbImage& image);

}  // namespace host

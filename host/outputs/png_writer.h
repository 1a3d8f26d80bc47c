#pragma once

#include <string>

#include "host/display/frame_renderer.h"

namespace host {

// Writes an RGB image as a PNG file, which appears under its name only once it
// is complete; the failure, "PATH: REASON", or empty on success.
std::string WritePng(const std::string& path, const RgbImage& image);

}  // namespace host

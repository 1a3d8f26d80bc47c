#pragma once

#include <string>

#include "host/display/frame_renderer.h"

namespace host {

// Writes an RGB image as a PNG file; returns an error message, empty on success.
// The file appears under its name only once it is complete.
std::string WritePng(const std::string& path, const RgbImage& image);

}  // namespace host

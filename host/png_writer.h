#pragma once

#include <string>

#include "machine/frame_renderer.h"

namespace host {

// Writes an RGB image as a PNG file; returns an error message, empty on success.
// The file appears under its name only once it is complete.
std::string WritePng(const std::string& path, const machine::RgbImage& image);

}  // namespace host

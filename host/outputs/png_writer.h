#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/display/frame_renderer.h"

namespace host {

// Writes an RGB image as a PNG file, which appears under its name only once it
// is complete; the failure, "PATH: REASON", or empty on success.
std::string WritePng(const std::string& path, const RgbImage& image);

// The same in two steps: the PNG's bytes (empty only when out of memory),
// then the file.
std::vector<std::uint8_t> EncodePng(const RgbImage& image);
std::string WritePngFile(const std::string& path, std::span<const std::uint8_t> png);

}  // namespace host

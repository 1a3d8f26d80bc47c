#pragma once

#include <functional>

#include "resources/checks.h"
#include "resources/pack/pack.h"

// On the page the browser decodes the picture's PNG (to RGBA, as libpng does
// in the program) and the pack reader judges the result as it judges
// libpng's. The file's header is read first: only a picture of the scene's
// size is handed to the browser's decoder, as only such a one is to libpng.
namespace resources {

bool BrowserShouldDecode(Bytes file);

// `decoded` gives what the browser made of a file, or null when it could not decode it.
PngDecoding BrowserPngDecoding(std::function<const RgbaImage*(const PackFile&)> decoded);

}  // namespace resources

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "resources/checks.h"
#include "resources/pack/pack.h"

// On the page the browser decodes the picture's PNG (to RGBA, as libpng does
// in the program) and the pack reader judges the result as it judges
// libpng's. The file's header is read first: only a picture of the scene's
// size is handed to the browser's decoder, as only such a one is to libpng.
// A picture in the built-in form, whose pixel values are its palette's
// indices, is inflated by the browser and unfiltered here.
namespace resources {

bool BrowserShouldDecode(Bytes file);

// An 8-bit indexed PNG's image data, its chunks whole: the zlib stream of
// its IDAT chunks, and how many bytes it must inflate to (a filter byte
// before each row); nothing for any other file.
struct IndexedData {
  std::vector<std::uint8_t> deflated;
  std::size_t inflated = 0;
};
std::optional<IndexedData> IndexedImageData(Bytes file);

// `decoded` gives what the browser made of a file, `inflated` what it
// inflated of its IndexedImageData; either null when it could not.
PngDecoding BrowserPngDecoding(
    std::function<const RgbaImage*(const PackFile&)> decoded,
    std::function<const std::vector<std::uint8_t>*(const PackFile&)> inflated);

}  // namespace resources

/*
 * Each input gets two trials of DecodeIndexedPng: first on a small picture built from the bytes
 * and encoded with EncodePng, then on the raw bytes as a file. A difference in the first, or a
 * pixel count that doesn't match the size in the second, aborts. What CheckScenePicture returns is
 * ignored, so that call only has to survive the picture.
 */
#include <png.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "resources/checks.h"
#include "resources/pack/png_source.h"
#include "resources/resources.h"
#include "tests/resources/png_fixture.h"

// Any bytes as the picture's PNG file, and any bytes as an indexed picture:
// written as an 8-bit indexed PNG, every picture must read back pixel for
// pixel.
namespace {

using ByteVector = std::vector<std::uint8_t>;

void ExpectRoundTrip(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return;
  // The sides run from 1 to 160 and 1 to 100, so neither is zero: bytes 160 and 100 give a 1 by 1
  // picture.
  const std::size_t width = 1 + data[0] % 160, height = 1 + data[1] % 100;
  ByteVector pixels(width * height);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = size > 2 ? data[2 + i % (size - 2)] : 0;
  }
  const resources::DecodedPicture decoded = resources::DecodeIndexedPng(resources::EncodePng(
      static_cast<int>(width), static_cast<int>(height), PNG_COLOR_TYPE_PALETTE, pixels));
  if (!decoded.problems.empty() || decoded.width != width || decoded.height != height ||
      decoded.pixels != pixels) {
    std::abort();
  }
  resources::CheckScenePicture(width, height, decoded.pixels, resources::ScenePaletteTable);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ExpectRoundTrip(data, size);
  const resources::DecodedPicture decoded = resources::DecodeIndexedPng({data, size});
  if (decoded.problems.empty()) {
    if (decoded.pixels.size() != decoded.width * decoded.height) std::abort();
    resources::CheckScenePicture(decoded.width, decoded.height, decoded.pixels,
                                 resources::ScenePaletteTable);
  }
  return 0;
}

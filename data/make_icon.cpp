// Makes the desktop icon from the show's own picture: the picture as the VGA
// shows it, black around it, sharply scaled across a square.
// Usage: make_icon SIZE OUT.png
#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/display/sharp_scaler.h"
#include "host/outputs/png_writer.h"
#include "resources/resources.h"

namespace {

constexpr int kRows = static_cast<int>(resources::kPictureRows);
constexpr int kColumns = static_cast<int>(resources::kPictureColumns);

// The picture through the DAC's 6-bit entries, with a one-pixel black border
// (colour 0, which the picture's palette leaves black) so that its edge
// pixels are not the square's edge.
host::IndexedPicture Picture() {
  host::IndexedPicture image;
  for (const resources::PaletteRecord& p : resources::ScenePaletteTable) {
    image.colours[3 * p.index] = static_cast<std::uint8_t>(p.r * 255 / 63);
    image.colours[3 * p.index + 1] = static_cast<std::uint8_t>(p.g * 255 / 63);
    image.colours[3 * p.index + 2] = static_cast<std::uint8_t>(p.b * 255 / 63);
  }
  image.width = kColumns + 2;
  image.height = kRows + 2;
  image.number = 1;
  image.dots.assign(static_cast<std::size_t>(image.width) * image.height, 0);
  image.origin.assign(image.height, host::IndexedPicture::kDrawn);
  for (int r = 0; r < kRows; ++r) {
    for (int k = 0; k < kColumns; ++k) {
      image.dots[static_cast<std::size_t>(r + 1) * image.width + k + 1] =
          resources::ScenePicture[r][k];
    }
  }
  return image;
}

// size x size: the picture across the width, centred down, black above and below.
host::RgbImage Icon(int size) {
  const host::IndexedPicture picture = Picture();
  const int height = (size * picture.height + picture.width / 2) / picture.width;
  std::vector<std::uint32_t> scaled(static_cast<std::size_t>(size) * height);
  host::SharpScaler scaler(host::PixelLayout{16, 8, 0, 0});
  scaler.Scale(picture, scaled.data(), size, height, size * 4);
  host::RgbImage icon;
  icon.width = icon.height = size;
  icon.pixels.assign(static_cast<std::size_t>(size) * size * 3, 0);
  const int top = (size - height) / 2;
  for (std::size_t i = 0; i < scaled.size(); ++i) {
    std::uint8_t* out = &icon.pixels[(static_cast<std::size_t>(top) * size + i) * 3];
    out[0] = static_cast<std::uint8_t>(scaled[i] >> 16);
    out[1] = static_cast<std::uint8_t>(scaled[i] >> 8);
    out[2] = static_cast<std::uint8_t>(scaled[i]);
  }
  return icon;
}

}  // namespace

int main(int argc, char** argv) {
  int size = 0;
  if (argc != 3 ||
      std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), size).ec != std::errc() ||
      size < 16 || size > 1024) {
    std::fputs("usage: make_icon SIZE OUT.png (SIZE from 16 to 1024)\n", stderr);
    return 2;
  }
  const std::string error = host::WritePng(argv[2], Icon(size));
  if (!error.empty()) {
    std::fprintf(stderr, "make_icon: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

// Makes the desktop icon from the show's own picture: the picture centred on
// a transparent square, sharply scaled by area sampling, its black see-through
// colour left out. Usage: make_icon SIZE OUT.png
#include <png.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/sharp_scaler.h"
#include "resources/resources.h"

namespace {

constexpr int kRows = static_cast<int>(resources::kPictureRows);
constexpr int kColumns = static_cast<int>(resources::kPictureColumns);

// The picture as straight RGBA, from the 6-bit DAC entries it is shown with.
std::vector<std::array<int, 4>> PictureRgba() {
  std::array<std::array<int, 3>, 256> dac{};
  for (const resources::PaletteRecord& p : resources::ScenePaletteTable) {
    dac[p.index] = {p.r * 255 / 63, p.g * 255 / 63, p.b * 255 / 63};
  }
  std::vector<std::array<int, 4>> rgba;
  for (int r = 0; r < kRows; ++r) {
    for (int k = 0; k < kColumns; ++k) {
      const std::uint8_t colour = resources::ScenePicture[r][k];
      const auto& c = dac[colour];
      rgba.push_back(colour == 0 ? std::array<int, 4>{0, 0, 0, 0}
                                 : std::array<int, 4>{c[0], c[1], c[2], 255});
    }
  }
  return rgba;
}

// size x size RGBA rows; the picture spans the width, centred down.
std::vector<std::uint8_t> Icon(int size) {
  const std::vector<std::array<int, 4>> picture = PictureRgba();
  const int height = (size * kRows + kColumns / 2) / kColumns;
  const int top = (size - height) / 2;
  const auto across = host::SharpScaler::AreaTaps(kColumns, size);
  const auto down = host::SharpScaler::AreaTaps(kRows, height);
  std::vector<std::uint8_t> icon(static_cast<std::size_t>(size) * size * 4, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < size; ++x) {
      // Mixed with alpha premultiplied, so see-through pixels add no black.
      std::array<long, 4> sum{};
      for (int j = 0; j < down.count[y]; ++j) {
        for (int i = 0; i < across.count[x]; ++i) {
          const long w = long{down.weight[down.offset[y] + j]} * across.weight[across.offset[x] + i];
          const auto& p = picture[static_cast<std::size_t>(down.first[y] + j) * kColumns +
                                  across.first[x] + i];
          for (int c = 0; c < 3; ++c) sum[c] += w * p[c] * p[3];
          sum[3] += w * p[3];
        }
      }
      std::uint8_t* out = &icon[(static_cast<std::size_t>(top + y) * size + x) * 4];
      out[3] = static_cast<std::uint8_t>((sum[3] + 32768) / 65536);
      for (int c = 0; c < 3; ++c) {
        out[c] = sum[3] ? static_cast<std::uint8_t>(std::min<long>(255, sum[c] / sum[3])) : 0;
      }
    }
  }
  return icon;
}

bool WriteRgbaPng(const char* path, int size, const std::vector<std::uint8_t>& pixels) {
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool written = false;
  if (png && info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, file);
    png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < size; ++y) png_write_row(png, &pixels[static_cast<std::size_t>(y) * size * 4]);
    png_write_end(png, nullptr);
    written = true;
  }
  png_destroy_write_struct(&png, &info);
  return (std::fclose(file) == 0) && written;
}

}  // namespace

int main(int argc, char** argv) {
  int size = 0;
  if (argc != 3 || std::from_chars(argv[1], argv[1] + std::strlen(argv[1]), size).ec != std::errc() ||
      size < 16 || size > 1024) {
    std::fputs("usage: make_icon SIZE OUT.png (SIZE 16 to 1024)\n", stderr);
    return 2;
  }
  if (!WriteRgbaPng(argv[2], size, Icon(size))) {
    std::fprintf(stderr, "make_icon: cannot write %s\n", argv[2]);
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}

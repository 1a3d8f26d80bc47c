// The pictures a video is encoded from.
#include "host/outputs/yuv_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Sample {
  int y, cb, cr;
};

Sample At(const host::YuvPicture& picture, int width, int height, int x, int y) {
  const auto planes = picture.planes();
  const std::size_t luma = static_cast<std::size_t>(width) * height;
  const std::size_t chroma = static_cast<std::size_t>(y / 2) * (width / 2) + x / 2;
  return {planes[static_cast<std::size_t>(y) * width + x], planes[luma + chroma],
          planes[luma + luma / 4 + chroma]};
}

// BT.709 in TV range, as players decode it: a wrong matrix or range shifts
// every colour of the show.
TEST(YuvPicture, ConvertsColoursAsBt709InTvRange) {
  const std::pair<std::uint32_t, Sample> cases[] = {
      {0x000000, {16, 128, 128}},  {0xFFFFFF, {235, 128, 128}}, {0xFF0000, {63, 102, 240}},
      {0x00FF00, {173, 42, 26}},   {0x0000FF, {32, 240, 118}},  {0x808080, {126, 128, 128}},
      {0x5555FF, {100, 203, 121}},
  };
  for (const auto& [rgb, expected] : cases) {
    std::vector<std::uint32_t> pixels(4 * 2, rgb);
    host::YuvPicture picture(4, 2);
    const host::SharpScaler::Band all{0, 2, 0, 4};
    picture.Update(pixels.data(), {&all, 1});
    const Sample got = At(picture, 4, 2, 3, 1);
    EXPECT_EQ(got.y, expected.y) << std::hex << rgb;
    EXPECT_EQ(got.cb, expected.cb) << std::hex << rgb;
    EXPECT_EQ(got.cr, expected.cr) << std::hex << rgb;
  }
}

// Chroma is the mean of each 2 x 2 block, and a band converts its rows only:
// rows outside it keep what they had, as the scaler left them unchanged.
TEST(YuvPicture, ConvertsOnlyTheChangedRowsAndAveragesChroma) {
  const int width = 4, height = 6;
  std::vector<std::uint32_t> pixels(width * height, 0xFFFFFF);
  host::YuvPicture picture(width, height);
  const host::SharpScaler::Band all{0, height, 0, width};
  picture.Update(pixels.data(), {&all, 1});
  // Row 3 turns black; only rows 2 to 4 are said to change, and row 5 is
  // changed without saying so.
  for (int x = 0; x < width; ++x) pixels[3 * width + x] = 0x000000;
  for (int x = 0; x < width; ++x) pixels[5 * width + x] = 0x000000;
  const host::SharpScaler::Band some{3, 4, 0, width};
  picture.Update(pixels.data(), {&some, 1});
  EXPECT_EQ(At(picture, width, height, 0, 2).y, 235);
  EXPECT_EQ(At(picture, width, height, 0, 3).y, 16);
  EXPECT_EQ(At(picture, width, height, 0, 5).y, 235);
  // The chroma of rows 2 and 3 mixes white and black: grey, so no tint.
  EXPECT_EQ(At(picture, width, height, 0, 3).cb, 128);
  // A red and a blue pixel side by side make one purple chroma sample.
  std::vector<std::uint32_t> two = {0xFF0000, 0x0000FF, 0xFF0000, 0x0000FF};
  host::YuvPicture small(2, 2);
  const host::SharpScaler::Band both{0, 2, 0, width};
  small.Update(two.data(), {&both, 1});
  EXPECT_EQ(At(small, 2, 2, 0, 0).cb, (102 + 240 + 1) / 2);
  EXPECT_EQ(At(small, 2, 2, 0, 0).cr, (240 + 118 + 1) / 2);
}

// A picture converted band by band, the bands' first and last rows odd or
// even, is the picture converted whole: a row pair that a band enters
// or leaves halfway gets its chroma again, or moving things trail a fringe.
TEST(YuvPicture, BandsOfChangedRowsConvertAsTheWholePicture) {
  const int width = 6, height = 10;
  using Band = host::SharpScaler::Band;
  struct Case {
    const char* what;
    std::vector<Band> bands;
  };
  const Case cases[] = {
      {"even to odd", {{2, 4, 0, width}}},
      {"odd to odd", {{3, 6, 0, width}}},
      {"even to even", {{2, 5, 0, width}}},
      {"odd to even", {{1, 5, 0, width}}},
      {"one odd row", {{5, 6, 0, width}}},
      {"one even row", {{4, 5, 0, width}}},
      {"the last row", {{9, 10, 0, width}}},
      {"the first row", {{0, 1, 0, width}}},
      {"two bands", {{1, 2, 0, width}, {4, 7, 0, width}}},
      {"a band narrower than the picture", {{3, 8, 2, 4}}},
  };
  // Colours unlike each other, from a seed.
  auto paint = [&](std::vector<std::uint32_t>& pixels, int y, int left, int right,
                   std::uint32_t seed) {
    for (int x = left; x < right; ++x) {
      seed = seed * 1103515245 + 12345;
      pixels[y * width + x] = seed >> 8 & 0xFFFFFF;
    }
  };
  for (const Case& c : cases) {
    std::vector<std::uint32_t> pixels(width * height);
    for (int y = 0; y < height; ++y) paint(pixels, y, 0, width, 7 + y);
    host::YuvPicture picture(width, height);
    const Band all{0, height, 0, width};
    picture.Update(pixels.data(), {&all, 1});
    for (const Band& band : c.bands) {
      for (int y = band.first; y < band.end; ++y) paint(pixels, y, band.left, band.right, 1000 + y);
    }
    picture.Update(pixels.data(), c.bands);

    host::YuvPicture whole(width, height);
    whole.Update(pixels.data(), {&all, 1});
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const Sample got = At(picture, width, height, x, y);
        const Sample expected = At(whole, width, height, x, y);
        const std::string where =
            std::string(c.what) + ": pixel " + std::to_string(x) + ", " + std::to_string(y);
        EXPECT_EQ(got.y, expected.y) << where;
        EXPECT_EQ(got.cb, expected.cb) << where;
        EXPECT_EQ(got.cr, expected.cr) << where;
      }
    }
  }
}

}  // namespace

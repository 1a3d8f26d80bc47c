/*
 * Checks the conversion of colour-numbered pictures to 32-bit pixels, and the bands it returns to
 * say which pixels may have changed. One test runs long chains of pseudo-random changes and
 * verifies each pixel and band with Fault; the other uses a tiny picture whose exact bands can be
 * worked out by hand. Both keep one converter from picture to picture, because its answer depends
 * on the picture it converted last.
 */
#include "host/display/palette_pixels.h"

#include <gtest/gtest.h>

#include <numeric>

#include "tests/host/display/scaler_differential.h"

namespace host {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in PixelBand's own
// namespace.
void PrintTo(const PixelBand& band, std::ostream* out) {
  *out << "rows " << band.first << " to " << band.end << ", columns " << band.left << " to "
       << band.right;
}
}  // namespace host

namespace {

using host::IndexedPicture;
using host::PalettePixels;
using host::PixelBand;

constexpr host::PixelLayout kLayout{16, 8, 0, 0xFF000000};

// Every pixel the colour of its dot, and every pixel that changed in a band.
std::string Fault(const IndexedPicture& picture, const std::vector<std::uint32_t>& before,
                  const std::vector<std::uint32_t>& after, const std::vector<PixelBand>& bands) {
  // Returns the first fault found, or an empty string. Both band ends are exclusive, and on the
  // first conversion `before` is empty, so just the colours are checked then.
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * picture.width + x;
      const std::string where = "picture " + std::to_string(picture.number) + " at " +
                                std::to_string(x) + ", " + std::to_string(y);
      if (after[at] != kLayout.Of(&picture.colours[3 * picture.dots[at]])) {
        return where + ": not its dot's colour";
      }
      const bool told = std::any_of(bands.begin(), bands.end(), [&](const PixelBand& band) {
        return y >= band.first && y < band.end && x >= band.left && x < band.right;
      });
      if (at < before.size() && before[at] != after[at] && !told) return where + ": changed unsaid";
    }
  }
  return {};
}

TEST(PalettePixels, RunsOfChangingPicturesComeOutAsTheirColours) {
  std::vector<std::uint8_t> noise(1 << 21);
  std::uint32_t state = 5;
  for (std::uint8_t& byte : noise) byte = (state = state * 1103515245 + 12345) >> 24;
  for (auto [width, height] : {std::pair{320, 200}, {720, 400}}) {
    scaler_differential::Bytes bytes(noise.data(), noise.size());
    PalettePixels pixels(kLayout);
    IndexedPicture picture = scaler_differential::FirstPicture(bytes, width, height, 1);
    // The -1 converts the first picture as it is; the other kinds are NextPicture's, several of
    // them repeated so that they follow different changes.
    for (int kind : {-1, 4, 5, 2, 3, 0, 6, 4, 7, 2, 5, 1, 4, 5}) {
      if (kind >= 0) picture = scaler_differential::NextPicture(bytes, picture, kind);
      // Copied before Convert, which rewrites the converter's pixels.
      const std::vector<std::uint32_t> before = pixels.pixels();
      const std::vector<PixelBand> bands = pixels.Convert(picture);
      ASSERT_EQ(Fault(picture, before, pixels.pixels(), bands), "")
          << "after a change of kind " << kind;
    }
  }
}

TEST(PalettePixels, ConvertsOnlyTheColumnsThatChanged) {
  // 8 x 6 dots of number y, but for number 9 at column 6 of row 1.
  IndexedPicture picture{8, 6, {}, {}, 1, std::vector<int>(6, IndexedPicture::kDrawn), {}};
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) picture.dots.push_back(static_cast<std::uint8_t>(y));
  }
  picture.dots[8 + 6] = 9;
  PalettePixels pixels(kLayout);
  // Makes a proper successor: the next number, each row taken from itself and no column changed.
  // The change runs last, or the reset would wipe the columns it reports.
  const auto next = [&](auto change) {
    ++picture.number;
    std::iota(picture.origin.begin(), picture.origin.end(), 0);
    picture.changed.assign(6, {});
    change();
    return pixels.Convert(picture);
  };
  using Bands = std::vector<PixelBand>;
  // The colours are all zero so far, so these pixels are all black and the bands follow from what
  // the picture says of its dots, not from differing pixels.
  EXPECT_EQ(pixels.Convert(picture), (Bands{{0, 6, 0, 8}}));
  EXPECT_EQ(pixels.Convert(picture), Bands{}) << "shown again";
  EXPECT_EQ(next([] {}), Bands{}) << "nothing changed";
  // Rows 2 and 3 touch, so they share one band whose columns span both: 3 to 4 and 5 to 6 make 3
  // to 6.
  EXPECT_EQ(next([&] {
              picture.dots[2 * 8 + 3] = 7, picture.changed[2] = {3, 4};
              picture.dots[3 * 8 + 5] = 7, picture.changed[3] = {5, 6};
            }),
            (Bands{{2, 4, 3, 6}}));
  EXPECT_EQ(pixels.pixels()[2 * 8 + 3], kLayout.Of(&picture.colours[3 * 7]));
  // A colour of one dot fades.
  EXPECT_EQ(next([&] { picture.colours[3 * 9] = 0x80; }), (Bands{{1, 2, 6, 7}}));
  // No dot changed, yet the one dot of number 9, at column 6 of row 1, had to be found and
  // recoloured.
  EXPECT_EQ(pixels.pixels()[8 + 6], 0xFF800000u);
  // A colour of a whole row fades while a dot below changes.
  EXPECT_EQ(next([&] {
              // Row 4 is wholly of number 4 and needs all 8 columns; row 5 adds column 0, and the
              // two join as one band.
              picture.colours[3 * 4 + 1] = 0x40;
              picture.dots[5 * 8] = 1, picture.changed[5] = {0, 1};
            }),
            (Bands{{4, 6, 0, 8}}));
  EXPECT_EQ(pixels.pixels()[4 * 8 + 7], 0xFF004000u);
  // Not told what changed, or not following the picture converted last.
  EXPECT_EQ(next([&] { picture.changed.clear(); }), (Bands{{0, 6, 0, 8}}));
  picture.number += 2;
  EXPECT_EQ(pixels.Convert(picture), (Bands{{0, 6, 0, 8}}));
  // The picture's number is unchanged, which gave no bands above; after Forget it must be
  // converted whole.
  pixels.Forget();
  EXPECT_EQ(pixels.Convert(picture), (Bands{{0, 6, 0, 8}}));
}

}  // namespace

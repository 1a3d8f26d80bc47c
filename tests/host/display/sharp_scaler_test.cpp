#include "host/display/sharp_scaler.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using host::SharpScaler;

host::RgbImage Image(int width, int height, auto colour) {
  host::RgbImage image{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t c = colour(x, y);
      image.pixels.push_back(c >> 16 & 0xFF);
      image.pixels.push_back(c >> 8 & 0xFF);
      image.pixels.push_back(c & 0xFF);
    }
  }
  return image;
}

std::vector<std::uint32_t> Scale(const host::RgbImage& image, int width, int height) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height);
  SharpScaler scaler(host::PixelLayout{16, 8, 0, 0});
  scaler.Scale(image, out.data(), width, height, width * 4);
  return out;
}

TEST(SharpScaler, TapsCoverEachTargetPixelWithWeightsOfTheAreas) {
  struct Case {
    int source, target, pixel;
    std::vector<int> sources, weights;
  };
  const Case cases[] = {
      {2, 3, 0, {0}, {256}},
      {2, 3, 1, {0, 1}, {128, 128}},
      {2, 3, 2, {1}, {256}},
      {320, 1280, 5, {1}, {256}},
      {200, 960, 4, {0, 1}, {205, 51}},
      {200, 960, 5, {1}, {256}},
      {3, 1, 0, {0, 1, 2}, {85, 86, 85}},
      {720, 640, 8, {9, 10}, {228, 28}},
      {720, 640, 1, {1, 2}, {199, 57}},
  };
  for (const Case& c : cases) {
    SharpScaler::Taps taps = SharpScaler::AreaTaps(c.source, c.target);
    ASSERT_EQ(taps.count.size(), static_cast<std::size_t>(c.target));
    std::vector<int> sources, weights;
    for (int i = 0; i < taps.count[c.pixel]; ++i) {
      sources.push_back(taps.first[c.pixel] + i);
      weights.push_back(taps.weight[taps.offset[c.pixel] + i]);
    }
    EXPECT_EQ(sources, c.sources) << c.source << " to " << c.target << " at " << c.pixel;
    EXPECT_EQ(weights, c.weights) << c.source << " to " << c.target << " at " << c.pixel;
  }
}

TEST(SharpScaler, EveryTargetPixelsWeightsAddUpToTheWhole) {
  for (auto [s, d] : {std::pair{320, 1440},
                      {200, 1080},
                      {720, 1280},
                      {400, 960},
                      {720, 300},
                      {400, 7},
                      {200, 1}}) {
    SharpScaler::Taps taps = SharpScaler::AreaTaps(s, d);
    for (int o = 0; o < d; ++o) {
      const auto* w = &taps.weight[taps.offset[o]];
      EXPECT_EQ(std::accumulate(w, w + taps.count[o], 0), 256) << s << " to " << d << " at " << o;
      EXPECT_LE(taps.first[o] + taps.count[o], s);
    }
  }
}

TEST(SharpScaler, WholeFactorsRepeatPixelsWithoutMixing) {
  auto image =
      Image(320, 200, [](int x, int y) { return (x * 7 + y * 13) % 2 ? 0xFF2040u : 0x10E0F0u; });
  auto out = Scale(image, 1280, 800);
  for (int y = 0; y < 800; ++y) {
    for (int x = 0; x < 1280; ++x) {
      const std::uint8_t* p = &image.pixels[((y / 4) * 320 + x / 4) * 3];
      ASSERT_EQ(out[y * 1280 + x], std::uint32_t(p[0] << 16 | p[1] << 8 | p[2])) << x << "," << y;
    }
  }
}

TEST(SharpScaler, OnlySeamRowsMixAndTheyMixTheirTwoNeighbours) {
  // Rows alternate black and white; 200 rows fill 960, 4.8 target rows each.
  auto image = Image(4, 200, [](int, int y) { return y % 2 ? 0xFFFFFFu : 0u; });
  auto out = Scale(image, 4, 960);
  int mixed = 0;
  long long total = 0;
  for (int y = 0; y < 960; ++y) {
    const std::uint32_t p = out[y * 4];
    EXPECT_EQ(p, out[y * 4 + 3]);
    EXPECT_EQ(p & 0xFF, p >> 16 & 0xFF) << "channels stay grey at row " << y;
    const int level = p & 0xFF;
    total += level;
    if (level != 0 && level != 255) ++mixed;
  }
  EXPECT_EQ(mixed, 160);                   // 4 of every 5 seams fall inside a target row
  EXPECT_NEAR(total / 960.0, 127.5, 0.5);  // area kept: as bright as the source on average
}

TEST(SharpScaler, PacksChannelsAtTheLayoutsShiftsAndKeepsToThePitch) {
  auto image = Image(2, 2, [](int, int) { return 0x123456u; });
  std::vector<std::uint32_t> out(3 * 2, 0xDEADBEEF);
  SharpScaler scaler(host::PixelLayout{0, 8, 16, 0xFF000000});
  scaler.Scale(image, out.data(), 2, 2, 3 * 4);
  EXPECT_EQ(out[0], 0xFF563412u);
  EXPECT_EQ(out[4], 0xFF563412u);
  EXPECT_EQ(out[2], 0xDEADBEEFu) << "written past the row's width";
}

TEST(SharpScaler, FollowsAChangeOfSizeBetweenCalls) {
  SharpScaler scaler(host::PixelLayout{16, 8, 0, 0});
  auto red = Image(320, 200, [](int, int) { return 0xFF0000u; });
  auto blue = Image(720, 400, [](int x, int) { return x < 360 ? 0x0000FFu : 0x00FF00u; });
  std::vector<std::uint32_t> out(640 * 480);
  scaler.Scale(red, out.data(), 640, 480, 640 * 4);
  EXPECT_EQ(out[639], 0xFF0000u);
  scaler.Scale(blue, out.data(), 640, 480, 640 * 4);
  EXPECT_EQ(out[0], 0x0000FFu);
  EXPECT_EQ(out[639 + 479 * 640], 0x00FF00u);
  EXPECT_EQ(out[320], 0x00FF00u);
  EXPECT_EQ(out[319], 0x0000FFu);
}

TEST(SharpScaler, IntoTheSameTargetWritesOnlyWhatChanged) {
  SharpScaler scaler(host::PixelLayout{16, 8, 0, 0});
  auto image = Image(320, 200, [](int, int y) { return y < 100 ? 0x204060u : 0x604020u; });
  std::vector<std::uint32_t> out(1280 * 960);
  using Band = SharpScaler::Band;
  EXPECT_EQ(scaler.Scale(image, out.data(), 1280, 960, 1280 * 4), (std::vector<Band>{{0, 960}}));
  EXPECT_TRUE(scaler.Scale(image, out.data(), 1280, 960, 1280 * 4).empty());

  // Source rows 10 and 11 cover target rows 48 to 57.6, and 199 the last 4.8.
  for (int y : {10, 11, 199}) image.pixels[(y * 320 + 5) * 3] = 0xFF;
  out[0] = 0;  // not the scaler's to mend
  EXPECT_EQ(scaler.Scale(image, out.data(), 1280, 960, 1280 * 4),
            (std::vector<Band>{{48, 58}, {955, 960}}));
  EXPECT_EQ(out[58 * 1280 + 20], 0x204060u);
  EXPECT_EQ(out[50 * 1280 + 20], 0xFF4060u);
  EXPECT_EQ(out[959 * 1280 + 20], 0xFF4020u);
  EXPECT_EQ(out[0], 0u);

  scaler.Forget();
  EXPECT_EQ(scaler.Scale(image, out.data(), 1280, 960, 1280 * 4).size(), 1u);
  EXPECT_EQ(out[0], 0x204060u);
  std::vector<std::uint32_t> other(1280 * 960);
  EXPECT_EQ(scaler.Scale(image, other.data(), 1280, 960, 1280 * 4).size(), 1u);
  EXPECT_EQ(other[0], 0x204060u);
}

TEST(SharpScaler, ScrolledRowsComeOutAsIfScaledAfresh) {
  // Text-like rows that glide up and down a line at a time, with repeats.
  auto frame = [](int offset) {
    return Image(720, 400, [offset](int x, int y) {
      const int line = y + offset;
      return (line / 16 % 3 == 0 || (x / 9 + line) % 5 == 0) ? 0x55FF55u
                                                             : 0x000000u + (line % 7) * 0x10u;
    });
  };
  SharpScaler reusing(host::PixelLayout{16, 8, 0, 0});
  std::vector<std::uint32_t> out(1280 * 960), fresh(1280 * 960);
  // Then as the picture judders: 20 lines on and 12 back, and far jumps.
  for (int offset : {0, 1, 2, 3, 2, 1, 1, 40, 44, 48, 32, 31, 51, 39, 43, 47, 67, 55, 300, 7}) {
    reusing.Scale(frame(offset), out.data(), 1280, 960, 1280 * 4);
    SharpScaler scaler(host::PixelLayout{16, 8, 0, 0});
    scaler.Scale(frame(offset), fresh.data(), 1280, 960, 1280 * 4);
    ASSERT_EQ(out, fresh) << "offset " << offset;
  }
}

}  // namespace

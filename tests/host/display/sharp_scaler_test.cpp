#include "host/display/sharp_scaler.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <optional>

namespace {

using host::IndexedPicture;
using host::SharpScaler;

// A picture of 0xRRGGBB colours, numbered as they first appear.
IndexedPicture Image(int width, int height, auto colour) {
  IndexedPicture picture{width, height, {}, {}, 1, std::vector<int>(height, IndexedPicture::kDrawn),
                         {}};
  std::map<std::uint32_t, int> numbers;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t c = colour(x, y);
      const auto [at, added] = numbers.emplace(c, static_cast<int>(numbers.size()));
      if (added) {
        EXPECT_LT(at->second, 256) << "too many colours for a picture";
        picture.colours[3 * at->second] = c >> 16 & 0xFF;
        picture.colours[3 * at->second + 1] = c >> 8 & 0xFF;
        picture.colours[3 * at->second + 2] = c & 0xFF;
      }
      picture.dots.push_back(static_cast<std::uint8_t>(at->second));
    }
  }
  return picture;
}

// The 0xRRGGBB colour of a picture's dot.
std::uint32_t ColourAt(const IndexedPicture& picture, int x, int y) {
  const std::uint8_t* p = &picture.colours[3 * picture.dots[y * picture.width + x]];
  return std::uint32_t{p[0]} << 16 | p[1] << 8 | p[2];
}

std::vector<std::uint32_t> Scale(const IndexedPicture& image, int width, int height) {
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
    host::Taps taps = host::AreaTaps(c.source, c.target);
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
    host::Taps taps = host::AreaTaps(s, d);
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
      ASSERT_EQ(out[y * 1280 + x], ColourAt(image, x / 4, y / 4)) << x << "," << y;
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
  EXPECT_EQ(scaler.Scale(image, out.data(), 1280, 960, 1280 * 4),
            (std::vector<Band>{{0, 960, 0, 1280}}));
  EXPECT_TRUE(scaler.Scale(image, out.data(), 1280, 960, 1280 * 4).empty()) << "shown again";

  // The next picture redraws source rows 10 and 11, which cover target rows
  // 48 to 57.6, and 199, the last 4.8, where column 5 changes; it keeps the
  // others.
  IndexedPicture next = image;
  next.number = 2;
  std::iota(next.origin.begin(), next.origin.end(), 0);
  next.changed.assign(200, {});
  next.colours[6] = 0xFF, next.colours[7] = 0x40, next.colours[8] = 0x60;
  next.colours[9] = 0xFF, next.colours[10] = 0x40, next.colours[11] = 0x20;
  for (int y : {10, 11, 199}) {
    next.dots[y * 320 + 5] = y < 100 ? 2 : 3;
    next.origin[y] = IndexedPicture::kDrawn;
    next.changed[y] = {5, 6};
  }
  out[0] = 0;  // not the scaler's to mend
  out[50 * 1280 + 30] = 0;
  EXPECT_EQ(scaler.Scale(next, out.data(), 1280, 960, 1280 * 4),
            (std::vector<Band>{{48, 58, 20, 24}, {955, 960, 20, 24}}));
  EXPECT_EQ(out[50 * 1280 + 30], 0u) << "written outside the columns that changed";
  EXPECT_EQ(out[58 * 1280 + 20], 0x204060u);
  EXPECT_EQ(out[50 * 1280 + 20], 0xFF4060u);
  EXPECT_EQ(out[959 * 1280 + 20], 0xFF4020u);
  EXPECT_EQ(out[0], 0u);

  // A colour that only rows 100 and on use changes: only their target rows
  // are written, though the picture keeps every row.
  IndexedPicture third = next;
  third.number = 3;
  std::iota(third.origin.begin(), third.origin.end(), 0);
  third.changed.assign(200, {});
  third.colours[4] = 0x50;
  EXPECT_EQ(scaler.Scale(third, out.data(), 1280, 960, 1280 * 4),
            (std::vector<Band>{{480, 960, 0, 1280}}));
  EXPECT_EQ(out[600 * 1280 + 20], 0x605020u);
  EXPECT_EQ(out[959 * 1280 + 20], 0xFF4020u);

  // A colour of a few dots changes, as in a fade that leaves the background:
  // only the columns of those dots are written.
  IndexedPicture fourth = third;
  fourth.number = 4;
  fourth.colours[6] = 0x80;
  EXPECT_EQ(scaler.Scale(fourth, out.data(), 1280, 960, 1280 * 4),
            (std::vector<Band>{{48, 58, 20, 24}}));
  EXPECT_EQ(out[50 * 1280 + 20], 0x804060u);
  EXPECT_EQ(out[50 * 1280 + 30], 0u);

  // A picture that does not follow the last one is written whole.
  third.number = 6;
  EXPECT_EQ(scaler.Scale(third, out.data(), 1280, 960, 1280 * 4),
            (std::vector<Band>{{0, 960, 0, 1280}}));
  EXPECT_EQ(out[0], 0x204060u);

  scaler.Forget();
  out[0] = 0;
  EXPECT_EQ(scaler.Scale(third, out.data(), 1280, 960, 1280 * 4).size(), 1u);
  EXPECT_EQ(out[0], 0x204060u);
  std::vector<std::uint32_t> other(1280 * 960);
  EXPECT_EQ(scaler.Scale(third, other.data(), 1280, 960, 1280 * 4).size(), 1u);
  EXPECT_EQ(other[0], 0x204060u);
}

// The window's surface can start a row anywhere, and rows can be any
// number of pixels apart: wherever a row starts, it comes out the same,
// and nothing beside it is written.
TEST(SharpScaler, RowsComeOutTheSameWhereverTheyStart) {
  struct Case {
    int source_width, source_height, width, height;
  };
  for (const Case& c :
       {Case{320, 200, 1280, 960}, Case{320, 200, 1440, 1080}, Case{320, 200, 333, 250},
        Case{720, 400, 1003, 751}, Case{720, 400, 333, 250}}) {
    std::uint32_t state = 3;
    auto image = Image(c.source_width, c.source_height, [&](int, int) {
      state = state * 1103515245 + 12345;
      return (state >> 16) % 50 * 0x030201u;
    });
    const int width = c.width, height = c.height;
    const std::vector<std::uint32_t> expected = Scale(image, width, height);
    for (int shift = 0; shift < 8; ++shift) {
      // Each row begins `shift` pixels on, and ends 3 before the next.
      const int pitch = width + shift + 3;
      std::vector<std::uint32_t> target(static_cast<std::size_t>(pitch) * height + 8, 0xDEADBEEF);
      SharpScaler scaler(host::PixelLayout{16, 8, 0, 0});
      scaler.Scale(image, &target[shift], width, height, pitch * 4);
      for (int y = 0; y < height; ++y) {
        for (int x = -shift; x < width + 3; ++x) {
          const std::uint32_t pixel = target[static_cast<std::size_t>(y) * pitch + shift + x];
          const std::uint32_t want = x >= 0 && x < width ? expected[y * width + x] : 0xDEADBEEF;
          ASSERT_EQ(pixel, want) << width << " x " << height << " starting " << shift
                                 << " pixels on, at " << x << ", " << y;
        }
      }
    }
  }
}

// Text-like lines from `offset` on, in colour numbers that stay the same
// wherever a line goes; number 0 takes the tint. The picture before showed
// the lines from `before` on, if there was one.
IndexedPicture Glide(std::int64_t number, int offset, std::uint8_t tint,
                     std::optional<int> before) {
  IndexedPicture picture{720, 400, {}, {}, number, {}, {}};
  for (int y = 0; y < 400; ++y) {
    const int line = y + offset;
    for (int x = 0; x < 720; ++x) {
      const bool lit = line / 16 % 3 == 0 || (x / 9 + line) % 5 == 0;
      picture.dots.push_back(static_cast<std::uint8_t>(lit ? 0 : 1 + line % 7));
    }
    // The rows of the picture before that showed the same line.
    const int from = before ? y + offset - *before : -1;
    picture.origin.push_back(from >= 0 && from < 400 ? from : IndexedPicture::kDrawn);
  }
  for (int n = 1; n < 8; ++n) picture.colours[3 * n + 2] = static_cast<std::uint8_t>(n * 0x10);
  picture.colours[0] = 0x55, picture.colours[1] = tint, picture.colours[2] = 0x55;
  if (before) {
    // Where each row differs from the row the picture before had there.
    const IndexedPicture last = Glide(number - 1, *before, tint, {});
    for (int y = 0; y < 400; ++y) {
      picture.changed.push_back(
          host::DifferingColumns(&last.dots[y * 720], &picture.dots[y * 720], 720));
    }
  }
  return picture;
}

TEST(SharpScaler, ScrolledAndRecolouredRowsComeOutAsIfScaledAfresh) {
  SharpScaler reusing(host::PixelLayout{16, 8, 0, 0});
  std::vector<std::uint32_t> out(1280 * 960), fresh(1280 * 960);
  // As the picture judders: 20 lines on and 12 back, and far jumps; and as
  // it fades, alone and while it moves.
  struct Step {
    int offset;
    std::uint8_t tint;
  };
  const Step steps[] = {{0, 0xFF},  {1, 0xFF},  {2, 0xFF},  {3, 0xFF},  {2, 0xFF},  {1, 0xFF},
                        {1, 0xFF},  {40, 0xFF}, {44, 0xFF}, {48, 0xFF}, {32, 0xFF}, {31, 0xFF},
                        {51, 0xFF}, {39, 0xFF}, {43, 0xC0}, {43, 0x80}, {47, 0x40}, {67, 0x40},
                        {55, 0x40}, {300, 0},   {7, 0x10}};
  std::optional<int> before;
  std::int64_t number = 0;
  for (const Step& step : steps) {
    reusing.Scale(Glide(++number, step.offset, step.tint, before), out.data(), 1280, 960, 1280 * 4);
    SharpScaler scaler(host::PixelLayout{16, 8, 0, 0});
    scaler.Scale(Glide(1, step.offset, step.tint, {}), fresh.data(), 1280, 960, 1280 * 4);
    ASSERT_EQ(out, fresh) << "offset " << step.offset << " tint " << int{step.tint};
    before = step.offset;
  }
}

// A fade of a few dots between others: scaled up, only those dots and the
// seams beside them are scaled again, which must leave their neighbours
// and the rest of the target as they were.
TEST(SharpScaler, DotsRecolouredAmongOthersComeOutAsIfScaledAfresh) {
  struct Case {
    int source_width, width, first, end;  // the recoloured columns
  };
  for (const Case& c :
       {Case{320, 1280, 100, 103}, Case{320, 1440, 101, 102}, Case{320, 1440, 0, 3},
        Case{320, 1440, 317, 320}, Case{720, 1280, 200, 201}, Case{720, 1440, 5, 300},
        Case{320, 333, 50, 52}, Case{320, 2720, 150, 151}}) {
    // Noise in colours 0 to 99, and colour 200 in the recoloured columns of
    // rows 20 to 29.
    std::uint32_t state = 7;
    IndexedPicture picture{c.source_width, 40, {}, {}, 1, std::vector<int>(40, -1), {}};
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < c.source_width; ++x) {
        state = state * 1103515245 + 12345;
        const bool faded = y >= 20 && y < 30 && x >= c.first && x < c.end;
        picture.dots.push_back(static_cast<std::uint8_t>(faded ? 200 : (state >> 16) % 100));
      }
    }
    for (std::uint8_t& channel : picture.colours) {
      channel = static_cast<std::uint8_t>((state = state * 1103515245 + 12345) >> 24);
    }
    const int height = 150;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(c.width) * height);
    SharpScaler scaler(host::PixelLayout{16, 8, 0, 0});
    scaler.Scale(picture, out.data(), c.width, height, c.width * 4);
    for (int step = 1; step <= 3; ++step) {
      ++picture.number;
      std::iota(picture.origin.begin(), picture.origin.end(), 0);
      picture.changed.assign(40, {});
      picture.colours[600] ^= 0x5A;
      // Written whole at the last step, from the scaled rows kept.
      if (step == 3) scaler.Forget();
      scaler.Scale(picture, out.data(), c.width, height, c.width * 4);
      IndexedPicture fresh = picture;
      fresh.number = 1;
      ASSERT_EQ(out, Scale(fresh, c.width, height))
          << c.source_width << " to " << c.width << ", columns " << c.first << " to " << c.end
          << ", step " << step;
    }
  }
}

std::vector<std::uint32_t> Reference(const IndexedPicture& picture, int width, int height) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * height);
  host::ScaleByArea(picture, {}, out.data(), width, height, width * 4);
  return out;
}

TEST(SharpScaler, EveryPixelIsTheAreaSampledMean) {
  struct Case {
    int source_width, source_height, width, height;
  };
  for (const Case& c :
       {Case{320, 200, 1280, 960}, Case{320, 200, 1440, 1080}, Case{720, 400, 1280, 960},
        Case{720, 400, 1440, 1080}, Case{320, 200, 333, 250}, Case{720, 400, 700, 390},
        Case{720, 400, 61, 47}, Case{320, 200, 960, 600}, Case{320, 200, 2720, 210},
        Case{320, 200, 2900, 230}}) {
    const auto check = [&](const IndexedPicture& image, const char* kind) {
      SharpScaler scaler;
      std::vector<std::uint32_t> out(static_cast<std::size_t>(c.width) * c.height);
      scaler.Scale(image, out.data(), c.width, c.height, c.width * 4);
      const std::vector<std::uint32_t> reference = Reference(image, c.width, c.height);
      for (std::size_t i = 0; i < out.size(); ++i) {
        ASSERT_EQ(out[i], reference[i])
            << c.source_width << " x " << c.source_height << " to " << c.width << " x " << c.height
            << " at " << i % c.width << ", " << i / c.width << ", " << kind;
      }
    };
    // Noise, and runs of one colour as text has, which mix on their ends only.
    for (int run : {1, 4}) {
      std::uint32_t state = 99, colour = 0;
      check(Image(c.source_width, c.source_height,
                  [&](int, int) {
                    state = state * 1103515245 + 12345;
                    if ((state >> 8) % run == 0) colour = (state >> 16) % 200 * 0x010305u;
                    return colour;
                  }),
            run == 1 ? "noise" : "runs of four");
    }
    // Rows in pairs as a text cell's rows are: the second the same as the
    // first, or the same but for one dot at its start, its end or between.
    check(Image(c.source_width, c.source_height,
                [&](int x, int y) {
                  const int pair = y / 2;
                  const int odd = pair % 6 == 1   ? 0
                                  : pair % 6 == 3 ? c.source_width - 1
                                                  : pair * 37 % c.source_width;
                  if (y % 2 && pair % 2 && x == odd) return 0xFFFFFFu;
                  return ((x * 2654435761u ^ pair * 40503u) >> 12) % 100 * 0x020305u;
                }),
          "rows in pairs");
  }
}

}  // namespace

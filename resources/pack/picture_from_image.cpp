#include "resources/pack/picture_from_image.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "resources/resources.h"

namespace resources {
namespace {

constexpr int kFirstIndex = 11, kLastIndex = 164;
constexpr std::size_t kMostColours = kLastIndex - kFirstIndex + 1;

using Colour = std::array<int, 3>;  // 6-bit R, G, B
using Counted = std::pair<Colour, std::size_t>;

// Keeps both 4 x v and 255 x v / 63 as v: the two ways 6 bits are shown in 8.
int SixBit(std::uint8_t v) {
  // For v = 41 the two forms are 164 and 165, and both give 41 back.
  return v >> 2;
}

// The range of one channel over the box, which must not be empty: with no colours the result would
// be -63.
int Spread(const std::vector<Counted>& box, int k) {
  int low = 63, high = 0;
  for (const auto& [colour, n] : box) {
    low = std::min(low, colour[k]);
    high = std::max(high, colour[k]);
  }
  return high - low;
}

std::size_t Total(const std::vector<Counted>& box) {
  std::size_t total = 0;
  for (const auto& counted : box) total += counted.second;
  return total;
}

// At most `most` colours standing for the counted ones: each colour's stand-in.
std::map<Colour, Colour> MedianCut(const std::map<Colour, std::size_t>& counts, std::size_t most) {
  // Starts from one box with every colour and splits until there are enough. The counts must not
  // be empty, or the mean below would divide by zero.
  std::vector<std::vector<Counted>> boxes{{counts.begin(), counts.end()}};
  while (boxes.size() < most) {
    // The box whose colours differ most, weighted by its pixels.
    std::size_t pick = boxes.size();
    std::pair<std::size_t, std::size_t> best{0, 0};
    for (std::size_t b = 0; b < boxes.size(); ++b) {
      // A box of one colour cannot be split; when only such boxes are left, pick keeps its
      // starting value and the loop ends.
      if (boxes[b].size() < 2) continue;
      const int spread = std::max({Spread(boxes[b], 0), Spread(boxes[b], 1), Spread(boxes[b], 2)});
      // Widest channel range times pixels, then the number of colours to break a tie. A range of
      // 10 over 300 pixels (3000) is split before a range of 40 over 50 (2000).
      const std::pair<std::size_t, std::size_t> weight{spread * Total(boxes[b]), boxes[b].size()};
      if (pick == boxes.size() || weight > best) {
        pick = b;
        best = weight;
      }
    }
    if (pick == boxes.size()) break;
    std::vector<Counted> box = std::move(boxes[pick]);
    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(pick));
    int axis = 0;
    for (int k = 1; k < 3; ++k) {
      if (Spread(box, k) > Spread(box, axis)) axis = k;
    }
    // Comparing the whole colour after the axis leaves no ties, so the same picture gives the same
    // cut each time.
    std::sort(box.begin(), box.end(), [axis](const Counted& a, const Counted& b) {
      return std::pair(a.first[axis], a.first) < std::pair(b.first[axis], b.first);
    });
    const std::size_t total = Total(box);
    std::size_t running = 0, cut = 1;
    // Cuts where half the pixels are reached, but stops before the last colour so that neither
    // part is empty. Pixel counts 1, 1, 8 never reach half in the loop and are cut after the
    // second.
    for (std::size_t i = 0; i + 1 < box.size(); ++i) {
      running += box[i].second;
      cut = i + 1;
      if (running * 2 >= total) break;
    }
    boxes.emplace_back(box.begin(), box.begin() + static_cast<std::ptrdiff_t>(cut));
    boxes.emplace_back(box.begin() + static_cast<std::ptrdiff_t>(cut), box.end());
  }
  std::map<Colour, Colour> stand_in;
  for (const auto& box : boxes) {
    const std::size_t total = Total(box);
    Colour mean{};
    for (int k = 0; k < 3; ++k) {
      std::size_t sum = 0;
      for (const auto& [colour, n] : box) sum += colour[k] * n;
      // Mean weighted by pixels and rounded to nearest: one pixel of 10 and three of 13 sum to 49,
      // and (49 + 2) / 4 gives 12.
      mean[k] = static_cast<int>((sum + total / 2) / total);
    }
    for (const auto& counted : box) stand_in[counted.first] = mean;
  }
  return stand_in;
}

}  // namespace

MadePicture PictureFromImage(const RgbaImage& image) {
  MadePicture made;
  if (image.width != kPictureColumns || image.height != kPictureRows ||
      image.rgba.size() != image.width * image.height * 4) {
    made.problems.push_back(
        {"ScenePicture",
         std::to_string(image.width) + " x " + std::to_string(image.height) + " pixels",
         "the picture is 136 x 91 pixels (draw or scale it to that size)"});
    return made;
  }
  const std::size_t count = image.width * image.height;
  const std::uint8_t* px = image.rgba.data();
  bool has_alpha = false;
  for (std::size_t i = 0; i < count; ++i) has_alpha = has_alpha || px[4 * i + 3] < 128;
  auto lit = [&](std::size_t i) {
    if (px[4 * i + 3] < 128) return false;
    // Without transparent pixels, the top-left colour is the key. It is compared in full 8 bits,
    // so a slightly different shade stays lit even if both become the same 6-bit colour.
    return has_alpha || !std::equal(px + 4 * i, px + 4 * i + 3, px);
  };
  auto colour = [&](std::size_t i) {
    return Colour{SixBit(px[4 * i]), SixBit(px[4 * i + 1]), SixBit(px[4 * i + 2])};
  };

  std::map<Colour, std::size_t> counts;
  for (std::size_t i = 0; i < count; ++i) {
    if (lit(i)) ++counts[colour(i)];
  }
  // Shades that fall together in 6 bits count as one colour here.
  made.colours_found = counts.size();
  if (counts.empty()) {
    made.problems.push_back({"ScenePicture", "PNG file",
                             "every pixel is transparent (or the key colour): the scene would show "
                             "no picture"});
    return made;
  }
  std::map<Colour, Colour> stand_in;
  if (counts.size() > kMostColours) {
    stand_in = MedianCut(counts, kMostColours);
  } else {
    for (const auto& counted : counts) stand_in[counted.first] = counted.first;
  }
  // Darkest first, so the table reads as a ramp.
  std::vector<Colour> colours;
  for (const auto& entry : stand_in) colours.push_back(entry.second);
  // Green weighs most: a green of 10 scores 590 and a red of 10 scores 300, so the red comes
  // first. The colour itself breaks ties, which puts equal colours side by side for unique.
  auto darker = [](const Colour& a, const Colour& b) {
    return std::pair(30 * a[0] + 59 * a[1] + 11 * a[2], a) <
           std::pair(30 * b[0] + 59 * b[1] + 11 * b[2], b);
  };
  std::sort(colours.begin(), colours.end(), darker);
  // Two boxes can round to the same mean; without this the palette would hold that colour twice.
  colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
  std::map<Colour, std::uint8_t> index_of;
  for (std::size_t k = 0; k < colours.size(); ++k) {
    const auto index = static_cast<std::uint8_t>(kFirstIndex + k);
    index_of[colours[k]] = index;
    made.palette.push_back({index, static_cast<std::uint8_t>(colours[k][0]),
                            static_cast<std::uint8_t>(colours[k][1]),
                            static_cast<std::uint8_t>(colours[k][2])});
  }
  made.pixels.assign(count, 0);
  for (std::size_t i = 0; i < count; ++i) {
    if (lit(i)) made.pixels[i] = index_of[stand_in[colour(i)]];
  }
  return made;
}

}  // namespace resources

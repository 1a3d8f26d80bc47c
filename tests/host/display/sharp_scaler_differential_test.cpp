// The fast scaler against ScaleByArea over runs of pictures as the window
// and the videos scale them, on every instruction set.
#include <gtest/gtest.h>

#include "tests/host/display/scaler_differential.h"

namespace {

using scaler_differential::AgainstReference;
using scaler_differential::Bytes;

TEST(SharpScalerAgainstReference, RunsOfChangingPicturesComeOutAsTheReferenceScalesThem) {
  struct Case {
    int source_width, source_height, width, height, shift;
  };
  // The modes at the window's, the shots' and the videos' sizes, and sizes
  // of no simple ratio, larger and smaller.
  const Case cases[] = {
      {320, 200, 1280, 960, 0},  {720, 400, 1280, 960, 3}, {320, 200, 1440, 1080, 5},
      {720, 400, 1440, 1080, 0}, {720, 400, 1003, 751, 7}, {320, 200, 333, 250, 1},
      {720, 400, 61, 47, 2},     {320, 200, 2720, 210, 6}, {320, 200, 960, 600, 4},
  };
  // Every kind of change, and each after others; 1 may bring another size.
  const int kinds[] = {4, 5, 2, 3, 0, 6, 4, 7, 2, 5, 1, 4, 5};
  std::vector<std::uint8_t> noise(1 << 22);
  std::uint32_t state = 17;
  for (std::uint8_t& byte : noise) byte = (state = state * 1103515245 + 12345) >> 24;
  for (const Case& c : cases) {
    Bytes bytes(noise.data(), noise.size());
    AgainstReference scalers(c.width, c.height, c.shift);
    auto picture = scaler_differential::FirstPicture(bytes, c.source_width, c.source_height, 1);
    ASSERT_EQ(scalers.Scale(picture, false), "");
    for (int step = 0; step < static_cast<int>(std::size(kinds)); ++step) {
      picture = scaler_differential::NextPicture(bytes, picture, kinds[step]);
      // Once, the target was drawn over by someone else.
      ASSERT_EQ(scalers.Scale(picture, step == 8), "") << "step " << step;
    }
  }
}

}  // namespace

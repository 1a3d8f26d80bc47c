/*
 * Checks that host::VideoPictureArea fits a 4:3 picture into video sizes of other shapes, with
 * bars at the sides or above and below.
 */
#include "host/video_format.h"

#include <gtest/gtest.h>

namespace {

TEST(VideoFormat, ThePictureKeepsItsShapeCentredBetweenBars) {
  struct Case {
    int width, height;
    host::PictureArea area;
  };
  // Offsets are rounded down to even numbers: 854x480 holds a picture 640 wide, which leaves 214,
  // and half of that, 107, becomes 106.
  const Case cases[] = {
      {1440, 1080, {0, 0, 1440, 1080}}, {1920, 1080, {240, 0, 1440, 1080}},
      {1280, 720, {160, 0, 960, 720}},  {3840, 2160, {480, 0, 2880, 2160}},
      {854, 480, {106, 0, 640, 480}},   {1080, 1920, {0, 554, 1080, 810}},
      {162, 120, {0, 0, 160, 120}},     {2560, 1080, {560, 0, 1440, 1080}},
      {1366, 768, {170, 0, 1024, 768}}, {200, 1000, {0, 424, 200, 150}},
  };
  for (const Case& c : cases) {
    const host::PictureArea area = host::VideoPictureArea(c.width, c.height);
    EXPECT_EQ(area, c.area) << c.width << "x" << c.height;
    // Even, inside, and 4:3 to within the two pixels of an even size.
    EXPECT_EQ(area.x % 2 + area.y % 2 + area.width % 2 + area.height % 2, 0);
    EXPECT_LE(area.x + area.width, c.width);
    EXPECT_LE(area.y + area.height, c.height);
    EXPECT_LE(std::abs(area.width * 3 - area.height * 4), 8);
  }
}

}  // namespace

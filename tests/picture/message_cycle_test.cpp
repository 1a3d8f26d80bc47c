/*
 * Steps the scene to the frames where one scroll message gives way to the next and checks the
 * message number, the column and the loaded text there, including the return from the third
 * message to the first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "picture/picture_scene.h"
#include "resources/resources.h"
#include "tests/picture/picture_scene_fixture.h"

namespace {

using picture_testing::PictureSceneTest;

// The show's messages hold 200, 223 and 214 characters: 1600, 1784 and
// 1712 frames.
TEST_F(PictureSceneTest, MessagesFollowOneAnotherColumnByColumn) {
  struct Case {
    int frame, message, column;
  };
  const Case cases[] = {
      {1, 1, 1},    {1600, 1, 1600}, {1601, 2, 1}, {3384, 2, 1784},
      {3385, 3, 1}, {5096, 3, 1712}, {5097, 1, 1}, {5098, 1, 2},
  };
  int frame = 1;
  for (const Case& c : cases) {
    RunFrames(c.frame - frame);
    frame = c.frame;
    // What the coming frame draws.
    ASSERT_EQ(picture::MessageNumber, c.message) << "frame " << c.frame;
    ASSERT_EQ(picture::ScrollColumn, c.column) << "frame " << c.frame;
    // The text is compared after the frame, since the counters checked above already name what
    // that frame is about to draw.
    RunFrames(1);
    ++frame;
    const auto& shown = resources::ScrollMessages[c.message - 1];
    ASSERT_EQ(picture::CurrentMessage.length, shown.length);
    ASSERT_TRUE(std::equal(shown.Text().begin(), shown.Text().end(),
                           picture::CurrentMessage.Text().begin()));
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>

#include "picture/picture_scene.h"
#include "resources/resources.h"
#include "tests/picture/picture_scene_fixture.h"

namespace {

using picture_testing::PictureSceneTest;

TEST_F(PictureSceneTest, MessagesFollowOneAnotherColumnByColumn) {
  const int n1 = resources::ScrollMessages[0].length;
  const int n2 = resources::ScrollMessages[1].length;
  const int n3 = resources::ScrollMessages[2].length;
  struct Case {
    int frame, message, column;
  };
  const Case cases[] = {
      {1, 1, 1},
      {8 * n1, 1, 8 * n1},
      {8 * n1 + 1, 2, 1},
      {8 * (n1 + n2), 2, 8 * n2},
      {8 * (n1 + n2) + 1, 3, 1},
      {8 * (n1 + n2 + n3), 3, 8 * n3},
      {8 * (n1 + n2 + n3) + 1, 1, 1},
      {8 * (n1 + n2 + n3) + 2, 1, 2},
  };
  int frame = 1;
  for (const Case& c : cases) {
    RunFrames(c.frame - frame);
    frame = c.frame;
    // What the coming frame draws.
    ASSERT_EQ(picture::MessageNumber, c.message) << "frame " << c.frame;
    ASSERT_EQ(picture::ScrollColumn, c.column) << "frame " << c.frame;
    RunFrames(1);
    ++frame;
    const auto& shown = resources::ScrollMessages[c.message - 1];
    ASSERT_EQ(picture::CurrentMessage.length, shown.length);
    ASSERT_TRUE(std::equal(shown.Text().begin(), shown.Text().end(),
                           picture::CurrentMessage.Text().begin()));
  }
}

}  // namespace

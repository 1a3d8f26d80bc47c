#include "host/options.h"

#include <gtest/gtest.h>

namespace {

std::variant<host::Options, std::string> Parse(std::vector<std::string> args) {
  return host::ParseOptions(args);
}

TEST(Options, HeadlessOptions) {
  auto parsed = Parse({"--headless", "--keys", "1s:space", "--png", "out", "--wav", "out.wav",
                       "--max-seconds", "90"});
  auto* options = std::get_if<host::Options>(&parsed);
  ASSERT_NE(options, nullptr) << std::get<std::string>(parsed);
  EXPECT_TRUE(options->headless);
  EXPECT_EQ(options->keys.size(), 1u);
  EXPECT_EQ(options->png_dir, "out");
  EXPECT_EQ(options->wav_path, "out.wav");
  EXPECT_EQ(options->max_seconds, 90);

  parsed = Parse({"--headless", "--video", "show.mp4", "--dro", "show.dro"});
  options = std::get_if<host::Options>(&parsed);
  ASSERT_NE(options, nullptr) << std::get<std::string>(parsed);
  EXPECT_EQ(options->video_path, "show.mp4");
  EXPECT_EQ(options->dro_path, "show.dro");
}

TEST(Options, WindowOptions) {
  auto parsed = Parse({"--scale", "4", "--pace", "display", "--frame-stats"});
  auto* options = std::get_if<host::Options>(&parsed);
  ASSERT_NE(options, nullptr) << std::get<std::string>(parsed);
  EXPECT_EQ(options->scale, 4);
  EXPECT_TRUE(options->pace_display);
  EXPECT_TRUE(options->frame_stats);
  parsed = Parse({"--pace", "exact"});
  ASSERT_TRUE(std::holds_alternative<host::Options>(parsed));
  EXPECT_FALSE(std::get<host::Options>(parsed).pace_display);
}

TEST(Options, NothingGivenPlaysInTheWindow) {
  auto parsed = Parse({});
  ASSERT_TRUE(std::holds_alternative<host::Options>(parsed));
  EXPECT_FALSE(std::get<host::Options>(parsed).headless);
}

TEST(Options, BadValuesAreRefusedNamingTheOption) {
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--frobnicate"}, "--frobnicate"},
      {{"--headless", "--keys"}, "--keys"},
      {{"--headless", "--keys", "1s:bogus"}, "bogus"},
      {{"--headless", "--max-seconds", "0"}, "--max-seconds"},
      {{"--headless", "--max-seconds", "ten"}, "ten"},
      {{"--headless", "--png"}, "--png"},
      {{"--headless", "--wav"}, "--wav"},
      {{"--wav", "out.wav"}, "--headless"},
      {{"--keys", "1s:space"}, "--headless"},
      {{"--scale", "0"}, "--scale"},
      {{"--scale", "3x"}, "3x"},
      {{"--headless", "--scale", "2"}, "window"},
      {{"--headless", "--video"}, "--video"},
      {{"--headless", "--dro"}, "--dro"},
      {{"--video", "x.mp4"}, "--headless"},
      {{"--dro", "x.dro"}, "--headless"},
      {{"--pace"}, "--pace"},
      {{"--pace", "fast"}, "fast"},
      {{"--headless", "--pace", "display"}, "window"},
      {{"--headless", "--frame-stats"}, "window"},
  };
  for (const auto& [args, named] : cases) {
    auto parsed = Parse(args);
    auto* error = std::get_if<std::string>(&parsed);
    ASSERT_NE(error, nullptr) << args[0];
    EXPECT_NE(error->find(named), std::string::npos) << *error;
  }
}

}  // namespace

/*
 * Runs lists of command-line words through host::ParseOptions and checks either the fields of the
 * Options it gives or a piece of the error it tells. Most tests are tables: a row holds the words
 * and the outcome expected, and one loop parses and compares. A result is read as Options only
 * after ASSERT_TRUE, and as an error only after ASSERT_FALSE, since it holds one or the other. The
 * tests share no state, so a row can be added or moved without touching the rest.
 */
#include "host/options.h"

#include <gtest/gtest.h>

namespace {

// The vector is taken by value so that a test can pass a braced list. The words start with the
// first option; no program name goes in front.
host::Result<host::Options> Parse(std::vector<std::string> args) {
  return host::ParseOptions(args);
}

TEST(Options, HeadlessOptions) {
  auto parsed = Parse({"--headless", "--keys", "1s:space", "--png", "out", "--wav", "out.wav",
                       "--max-seconds", "90"});
  ASSERT_TRUE(parsed) << parsed.error();
  // This points into parsed, so it is taken again after parsed is assigned a new result below.
  const host::Options* options = &*parsed;
  EXPECT_TRUE(options->headless);
  EXPECT_EQ(options->keys.size(), 1u);
  EXPECT_EQ(options->png_dir, "out");
  EXPECT_EQ(options->wav_path, "out.wav");
  EXPECT_EQ(options->max_seconds, 90);

  parsed = Parse({"--headless", "--video", "show.mp4", "--dro", "show.dro"});
  ASSERT_TRUE(parsed) << parsed.error();
  options = &*parsed;
  EXPECT_EQ(options->video_path, "show.mp4");
  EXPECT_EQ(options->dro_path, "show.dro");
}

TEST(Options, VideoOptions) {
  // The words of a row leave out --headless, which the loop puts in front. A hertz of 0 stands for
  // no fixed rate: it is expected both when --video-rate is absent and when it is vga.
  struct Case {
    std::vector<std::string> args;
    host::VideoFormat format;
    int width, height, quality, hertz;
  };
  // The default qualities are asked of the host code, so changing one there does not break the
  // rows that give no --video-quality. The .MKV row expects the same default as .mp4.
  const int h264 = host::DefaultVideoQuality(host::VideoFormat::kMp4);
  const int vp9 = host::DefaultVideoQuality(host::VideoFormat::kWebm);
  // Without --video-size a picture is 1440x1080. The rows also show that the file ending and the x
  // of a size may be in either case, and that order does not matter: quality 0 is given before the
  // --video whose format sets its range. Quality 63 fits .webm, though .mp4 stops at 51. Unlike
  // --shots, a video size need not be 4:3, so 1920x1080 and 1080x1920 both pass.
  const Case cases[] = {
      {{"--video", "a.mp4"}, host::VideoFormat::kMp4, 1440, 1080, h264, 0},
      {{"--video", "a.MKV", "--video-size", "640x480"}, host::VideoFormat::kMkv, 640, 480, h264, 0},
      {{"--video-rate", "60", "--video", "dir.x/a.webm"},
       host::VideoFormat::kWebm,
       1440,
       1080,
       vp9,
       60},
      {{"--video", "a.webm", "--video-quality", "63", "--video-rate", "vga"},
       host::VideoFormat::kWebm,
       1440,
       1080,
       63,
       0},
      {{"--video-quality", "0", "--video", "a.mp4", "--video-size", "3840X2880"},
       host::VideoFormat::kMp4,
       3840,
       2880,
       0,
       0},
      {{"--video", "a.mp4", "--video-size", "1920x1080"},
       host::VideoFormat::kMp4,
       1920,
       1080,
       h264,
       0},
      {{"--video", "a.mp4", "--video-size", "1080x1920"},
       host::VideoFormat::kMp4,
       1080,
       1920,
       h264,
       0},
  };
  for (const Case& c : cases) {
    // --video is refused without --headless, so the word goes in before the row's own.
    std::vector<std::string> args = {"--headless"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    auto parsed = Parse(args);
    ASSERT_TRUE(parsed) << parsed.error();
    const host::Options* options = &*parsed;
    // args[0] is --headless and args[1] the row's first option, so args[2] is that option's value.
    // For the row that starts with --video-rate a failure is therefore labelled "60", not with the
    // file's name.
    EXPECT_EQ(options->video_format, c.format) << args[2];
    EXPECT_EQ(options->video_width, c.width) << args[2];
    EXPECT_EQ(options->video_height, c.height) << args[2];
    EXPECT_EQ(options->video_quality, c.quality) << args[2];
    EXPECT_EQ(options->frames.hertz(), c.hertz) << args[2];
  }
}

TEST(Options, WindowOptions) {
  auto parsed = Parse({"--scale", "4", "--pace", "display", "--frame-stats"});
  ASSERT_TRUE(parsed) << parsed.error();
  const host::Options* options = &*parsed;
  EXPECT_EQ(options->scale, 4);
  EXPECT_TRUE(options->pace_display);
  EXPECT_TRUE(options->frame_stats);
  // The exact pace leaves the flag false, which is also its value when --pace is not given.
  parsed = Parse({"--pace", "exact"});
  ASSERT_TRUE(parsed);
  EXPECT_FALSE(parsed->pace_display);
  // A key script plays a screen left to itself.
  parsed = Parse({"--loop", "--keys", "1s:space,3s:space"});
  ASSERT_TRUE(parsed) << parsed.error();
  options = &*parsed;
  // Commas part the entries of a key script, so "1s:space,3s:space" makes two.
  EXPECT_EQ(options->keys.size(), 2u);
}

TEST(Options, TheEndTheVolumeAndTheShots) {
  struct Case {
    std::vector<std::string> args;
    bool exit_at_end, loop;
    int volume, shot_width, shot_height;
  };
  // The empty row pins the defaults: full volume, no loop, no exit at the end. Shots of 0 by 0
  // mean native, whether by default or by name, and 4:3 alone stands for 1280x960. The last row
  // shows that --shots is taken in a headless run too, unlike --volume and --loop.
  const Case cases[] = {
      {{}, false, false, 100, 0, 0},
      {{"--exit-at-end", "--volume", "0"}, true, false, 0, 0, 0},
      {{"--loop", "--volume", "55", "--shots", "4:3"}, false, true, 55, 1280, 960},
      {{"--shots", "640x480"}, false, false, 100, 640, 480},
      {{"--shots", "NATIVE"}, false, false, 100, 0, 0},
      {{"--headless", "--png", "out", "--shots", "2048X1536"}, false, false, 100, 2048, 1536},
  };
  for (const Case& c : cases) {
    // The rows are parsed as they stand, so one that needs --headless has to hold it itself.
    auto parsed = Parse(c.args);
    ASSERT_TRUE(parsed) << parsed.error();
    const host::Options* options = &*parsed;
    EXPECT_EQ(options->exit_at_end, c.exit_at_end);
    EXPECT_EQ(options->loop, c.loop);
    EXPECT_EQ(options->volume, c.volume);
    EXPECT_EQ(options->shot_width, c.shot_width);
    EXPECT_EQ(options->shot_height, c.shot_height);
  }
}

// Each option once, as --name value or --name=value, its words in any case.
TEST(Options, EqualsFormsAndWordsInAnyCase) {
  // A scale of 0 is what a run without --scale gets. It cannot be asked for: --scale 0 is refused.
  struct Case {
    std::vector<std::string> args;
    int scale, hertz;
    bool pace_display;
    std::string wav;
  };
  // A word is split at its first equals sign, so --wav=a=b.wav names the file "a=b.wav". Case is
  // ignored in the values display, exact and vga and in the ending .MP4, but not in option names:
  // --Scale=3 is an unknown option.
  const Case cases[] = {
      {{"--scale=3", "--pace=display"}, 3, 0, true, ""},
      {{"--pace", "DISPLAY", "--scale", "16"}, 16, 0, true, ""},
      {{"--pace=Exact"}, 0, 0, false, ""},
      {{"--headless", "--wav=a=b.wav", "--video=x.MP4", "--video-rate=VGA"},
       0,
       0,
       false,
       "a=b.wav"},
      {{"--headless", "--video", "x.mkv", "--video-rate=60"}, 0, 60, false, ""},
  };
  for (const Case& c : cases) {
    auto parsed = Parse(c.args);
    ASSERT_TRUE(parsed) << parsed.error();
    const host::Options* options = &*parsed;
    // The first word labels a failure, so each row here needs at least one word.
    EXPECT_EQ(options->scale, c.scale) << c.args[0];
    EXPECT_EQ(options->frames.hertz(), c.hertz) << c.args[0];
    EXPECT_EQ(options->pace_display, c.pace_display) << c.args[0];
    EXPECT_EQ(options->wav_path, c.wav) << c.args[0];
  }
}

TEST(Options, NothingGivenPlaysInTheWindow) {
  auto parsed = Parse({});
  ASSERT_TRUE(parsed);
  EXPECT_FALSE(parsed->headless);
}

TEST(Options, BadValuesAreRefusedNamingTheOption) {
  // A row pairs the words with a piece its error must contain. Many rows sit just past a limit:
  // volume 101, quality 52 for H.264 and 64 for VP9, rate 241. Sizes past the bounds look for the
  // bound instead of the word given, as 158x120 does for 160x120. A value that starts with two
  // dashes counts as missing, even after an equals sign, while -1 is read as a value and refused
  // for its range. 80x60 is 4:3 and still refused, so the ratio alone is not enough.
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {{"--frobnicate"}, "--frobnicate"},
      {{"--headless", "--keys"}, "--keys"},
      {{"--headless", "--keys", "1s:bogus"}, "bogus"},
      {{"--headless", "--max-seconds", "0"}, "--max-seconds"},
      {{"--headless", "--max-seconds", "ten"}, "ten"},
      {{"--headless", "--png"}, "--png"},
      {{"--headless", "--wav"}, "--wav"},
      {{"--wav", "out.wav"}, "--headless"},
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
      {{"--headless", "--loop"}, "window"},
      {{"--headless", "--exit-at-end"}, "window"},
      {{"--headless", "--volume", "50"}, "window"},
      {{"--volume", "101"}, "'101' is not a whole number from 0 to 100"},
      {{"--volume", "-1"}, "'-1' is not"},
      {{"--volume"}, "--volume needs a number"},
      {{"--loop", "--exit-at-end"}, "--loop never ends"},
      {{"--shots", "1280x720"}, "'1280x720' is neither native, 4:3 nor a 4:3 size"},
      {{"--shots", "16:9"}, "'16:9' is neither"},
      {{"--shots", "80x60"}, "'80x60' is neither"},
      {{"--shots"}, "--shots needs native, 4:3 or a 4:3 size WxH"},
      {{"--headless", "--png", "--wav", "x.wav"},
       "--png needs a directory, not the option '--wav'"},
      {{"--headless", "--keys", "--png", "x"}, "--keys needs a script, not the option '--png'"},
      {{"--headless", "--video", "--"}, "not the option '--'"},
      {{"--headless", "--video", "x.avi"}, "'x.avi' does not end in .mp4, .mkv or .webm"},
      {{"--headless", "--video", "mp4"}, "'mp4' does not end"},
      {{"--headless", "--video", "x.mp4/"}, "'x.mp4/' does not end"},
      {{"--headless", "--video", "x.mp4", "--video-size", "1440x1081"},
       "'1440x1081' is not a size"},
      {{"--headless", "--video", "x.mp4", "--video-size", "1919x1080"}, "'1919x1080'"},
      {{"--headless", "--video", "x.mp4", "--video-size", "156x117"}, "'156x117'"},
      {{"--headless", "--video", "x.mp4", "--video-size", "158x120"}, "160x120"},
      {{"--headless", "--video", "x.mp4", "--video-size", "160x118"}, "160x120"},
      {{"--headless", "--video", "x.mp4", "--video-size", "3840x2882"}, "3840x2880"},
      {{"--headless", "--video", "x.mp4", "--video-size", "3848x2886"}, "3840x2880"},
      {{"--headless", "--video", "x.mp4", "--video-size", "x"}, "'x'"},
      {{"--headless", "--video", "x.mp4", "--video-quality", "52"}, "0 to 51 for H.264"},
      {{"--headless", "--video", "x.webm", "--video-quality", "64"}, "0 to 63 for VP9"},
      {{"--headless", "--video-quality", "-1", "--video", "x.mkv"}, "'-1'"},
      {{"--headless", "--video", "x.mp4", "--video-rate", "30"}, "from 50 to 240"},
      {{"--headless", "--video", "x.mp4", "--video-rate", "241"}, "'241'"},
      {{"--headless", "--video", "x.mp4", "--video-rate", "59.94"}, "'59.94'"},
      {{"--headless", "--video-size", "640x480"}, "--video-size needs --video"},
      {{"--headless", "--video-rate", "60", "--png", "x"}, "--video-rate needs --video"},
      {{"--headless", "--overwrite", "--wav", "x.wav"}, "--overwrite needs --png"},
      {{"--png", "x", "--overwrite"}, "--headless"},
      {{"--headless", "--keys", "@/nonexistent/keys"}, "/nonexistent/keys: cannot read"},
      {{"--shots", "4:3", "--shots", "native"}, "--shots is given twice"},
      {{"--headless", "--wav", "a.wav", "--wav=b.wav"}, "--wav is given twice"},
      {{"--headless", "--keys", "1s:space", "--keys", "2s:space"}, "--keys is given twice"},
      {{"--help", "-h"}, "--help is given twice"},
      {{"--fullscreen=yes"}, "--fullscreen takes no value"},
      {{"--headless=1"}, "--headless takes no value"},
      {{"--scale="}, "--scale needs a number"},
      {{"--scale=x"}, "'x' is not a whole number"},
      {{"--headless", "--png=--wav"}, "not the option '--wav'"},
      {{"--scale3"}, "unknown option '--scale3'"},
      {{"--Scale=3"}, "unknown option '--Scale=3'"},
      {{"--headless", "--video=x.mp4", "--video-rate=VGA2"}, "'VGA2' is neither vga"},
  };
  for (const auto& [args, named] : cases) {
    auto parsed = Parse(args);
    // The assertion comes before error() is read, and ends the test at the first row that is
    // wrongly accepted.
    ASSERT_FALSE(parsed) << args[0];
    const std::string* error = &parsed.error();
    // The piece may stand anywhere in the message, so the wording around it can change without
    // breaking the row.
    EXPECT_NE(error->find(named), std::string::npos) << *error;
  }
}

}  // namespace

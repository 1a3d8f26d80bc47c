// Content packs as strangers make them: as folders and as zips, with items in
// the forms resources/ holds and in their source forms, and broken in the
// ways a sysop's files and a stranger's bytes break. Each problem names the
// file, the item, the place and the rule; nothing of a broken pack is used.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "resources/pack/pack.h"
#include "resources/pack/pack_report.h"
#include "resources/resources.h"
#include "tests/resources/all_problems.h"
#include "tests/resources/png_fixture.h"

namespace resources {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, ByteVector>;

// Takes the bytes just as written and adds no terminator, so a logo screen in a test must spell
// out its own 0xFF, as "@0CHI\xFF" does. A literal passed here ends at its first NUL, since it
// becomes a std::string on the way in.
ByteVector Of(const std::string& text) {
  return {text.begin(), text.end()};
}

// Lettering in two colours on a transparent ground, inside the bands.
ByteVector RgbaPicture(std::uint8_t alpha_of_ground = 0, bool alpha = true) {
  // With alpha false the samples are three bytes a pixel and alpha_of_ground has no effect; the
  // ground is then told apart by its colour 9, 9, 9 alone, which the top-left pixel also has.
  const int channels = alpha ? 4 : 3;
  ByteVector samples(136 * 91 * channels, 0);
  for (int y = 0; y < 91; ++y) {
    for (int x = 0; x < 136; ++x) {
      std::uint8_t* px = &samples[(y * 136 + x) * channels];
      // A checkerboard of cells 4 pixels wide and 3 high. At y = 10, x = 12 gives 3 + 3 = 6, which
      // is even and so ground, while x = 16 gives 4 + 3 = 7, which is odd and so lit. The lit area
      // starts at 10, 10, which keeps pixel 0, 0 ground.
      const bool lit = y >= 10 && y < 30 && x >= 10 && x < 120 && (x / 4 + y / 3) % 2;
      // Red alone splits the lettering into its two colours: 200, 100, 252 left of x = 60 and 40,
      // 100, 252 from there on. The palette test relies on these numbers.
      px[0] = lit ? (x < 60 ? 200 : 40) : 9;
      px[1] = lit ? 100 : 9;
      px[2] = lit ? 252 : 9;
      if (alpha) px[3] = lit ? 255 : alpha_of_ground;
    }
  }
  return EncodePng(136, 91, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, samples);
}

// A module that sounds: instrument 0 holds a tone, pattern 0 plays a note.
ByteVector Song(bool sounding = true) {
  // The instruments fill bytes 0 to 1535, 12 bytes apiece, and the order list the 51 bytes from
  // 1536. One pattern of 1152 bytes follows from 1587, which makes the 2739 bytes that the cut
  // song's problem asks for.
  ByteVector song(1587 + 1152, 0);
  const std::uint8_t instrument[] = {0x21, 0x21, 0x10, 0, 0xF3, 0xF3, 0x44, 0x44, 0, 0, 0x08, 0};
  std::copy(std::begin(instrument), std::end(instrument), song.begin());
  // The fill has to come before the next line: it sets the whole order list to 0xFF, and then
  // entry 0 is made to name pattern 0, the one pattern the module holds.
  std::fill_n(song.begin() + 1536, 51, 0xFF);
  song[1536] = 0;
  // The first byte of pattern 0 is the module's one note. Left at zero, the song keeps a valid
  // order list and instrument and fails for its silence alone.
  if (sounding) song[1587] = 0x30;
  return song;
}

// A BIN screen of one row; a cell's attribute may be 0x1A, like any colour.
ByteVector BinScreen(std::uint8_t attribute) {
  ByteVector screen;
  for (int c = 0; c < 80; ++c) {
    // A cell is its character and then its attribute, so the row is 160 bytes. The last ten cells
    // are blanks in attribute 7, whatever attribute was asked for.
    screen.push_back(c < 70 ? 0xDB : 0x20);
    screen.push_back(c < 70 ? attribute : 0x07);
  }
  return screen;
}

// The map hands its files over sorted by name, which fixes which one counts as first. Of
// logo_screen_a.ans and logo_screen_a.bin, the .bin is therefore the one reported as the second
// file for the item.
PackFiles Pack(const Files& files) {
  PackFiles pack;
  for (const auto& [name, bytes] : files) pack.files.push_back({name, bytes});
  return pack;
}

// Reads the pack over our own items, so a case needs to hold just the files it is about; what the
// pack lacks comes from ours and adds no problem of its own.
std::string ProblemsOf(const PackFiles& pack) {
  const ShowItems ours = CurrentItems();
  return ProblemLines("P", ReadPackItems(pack, &ours).problems);
}

struct Case {
  const char* what;
  Files files;
  std::string problems;  // every line ProblemLines prints; empty: the pack is sound
};

TEST(PackTest, EachRuleRefusesABrokenItemNamingFileItemPlaceAndRule) {
  // These broken items each differ from a sound one in a single respect, so that one rule answers
  // and the expected text stays one line.
  ByteVector silent_song = Song(false);
  ByteVector empty_instruments = Song();
  // Clears the first 12 bytes, the one instrument Song fills. The note stays in place, so the
  // complaint is about the instruments and not about silence.
  std::fill_n(empty_instruments.begin(), 12, 0);
  ByteVector cut_song = Song();
  // Of these 2000 bytes, 413 lie behind the 1587 of instruments and order list. That is less than
  // a pattern's 1152, hence "0 whole patterns" although the order list names pattern 0.
  cut_song.resize(2000);
  ByteVector bad_png = RgbaPicture();
  // Half the file still begins with the PNG signature, so it is told as damaged; the GIF89a case
  // below, which lacks the signature, is told as no PNG file.
  bad_png.resize(bad_png.size() / 2);
  const Case cases[] = {
      {"nothing: every item ours", {}, ""},
      {"texts in UTF-8 and escapes",
       {{"texts/credit_line.txt", Of("caf\u00e9 \u00b7 \\xFE \u2591\n")},
        {"texts/scroll_message_2.txt", Of("{ braces | and ~ }\n")}},
       ""},
      {"capitals and source forms",
       {{"LOGOS/LOGO_SCREEN_A.ANS", Of("\x1b[1;33mHI")},
        {"logos/logo_screen_b.bin", BinScreen(0x1A)},
        {"songs/Song_Two.HSC", Song()}},
       ""},
      {"a misspelt name",
       {{"texts/scroll_mesage_1.txt", Of("x\n")}},
       "P/texts/scroll_mesage_1.txt: no item of a pack has this name; texts/ holds "
       "scroll_message_1.txt, scroll_message_2.txt, scroll_message_3.txt, credit_line.txt, "
       "title_line.txt\n"},
      {"a file in no item's folder",
       {{"logo_screen_a.ans", Of("x")}},
       "P/logo_screen_a.ans: no item of a pack has this name; items lie in texts/, scene/, logos/ "
       "and songs/\n"},
      {"two files for one item",
       {{"logos/logo_screen_a.ans", Of("x")}, {"logos/logo_screen_a.bin", BinScreen(7)}},
       "P/logos/logo_screen_a.bin: LogoScreenA: a second file for the item, beside "
       "logos/logo_screen_a.ans\n"},
      {"a character the code page lacks",
       {{"texts/title_line.txt", Of("snow \u2603\n")}},
       "P/texts/title_line.txt: TitleLine: source column 6: the character U+2603 (\u2603) is not "
       "in code page 437, the PC's character set\n"},
      {"a message with a code page byte",
       {{"texts/scroll_message_1.txt", Of("ab\u00b7\n")}},
       "P/texts/scroll_message_1.txt: ScrollMessages[1]: character 3: byte 0xFA is outside the "
       "scroller's 0x20..0x7E\n"},
      {"a picture of another size",
       {{"scene/scene_picture.png",
         EncodePng(137, 91, PNG_COLOR_TYPE_RGB, ByteVector(137 * 91 * 3))}},
       "P/scene/scene_picture.png: ScenePicture: 137 x 91 pixels: the picture is 136 x 91 pixels "
       "(draw or scale it to that size)\n"},
      {"a damaged PNG",
       {{"scene/scene_picture.png", bad_png}},
       "P/scene/scene_picture.png: ScenePicture: PNG file: the PNG data is damaged\n"},
      {"no PNG at all",
       {{"scene/scene_picture.png", Of("GIF89a")}},
       "P/scene/scene_picture.png: ScenePicture: PNG file: not a PNG file\n"},
      {"nothing lit",
       {{"scene/scene_picture.png",
         EncodePng(136, 91, PNG_COLOR_TYPE_RGB, ByteVector(136 * 91 * 3))}},
       "P/scene/scene_picture.png: ScenePicture: PNG file: every pixel is transparent (or the key "
       "colour): the scene would show no picture\n"},
      {"an ANSI escape the text mode cannot show",
       {{"logos/logo_screen_b.ans", Of("\r\n\x1b[5;31mX")}},
       "P/logos/logo_screen_b.ans: LogoScreenB: line 2, column 1: blinking (or iCE colours' bright "
       "background) cannot be shown: the logo screens' colour codes never set the blink bit\n"},
      {"a .cct that runs past column 80",
       {{"logos/logo_screen_a.cct", Of(std::string(81, 'x') + "\xFF")}},
       "P/logos/logo_screen_a.cct: LogoScreenA: byte 81 (line 2, column 1): the line runs past "
       "column 80: this character would stand on the next row\n"},
      {"a song that sounds no note",
       {{"songs/song_one.hsc", silent_song}},
       "P/songs/song_one.hsc: SongOne: order list: the patterns it plays hold no note: the song "
       "is silent\n"},
      {"a song with empty instruments",
       {{"songs/song_two.hsc", empty_instruments}},
       "P/songs/song_two.hsc: SongTwo: instruments: every instrument is empty: no note would "
       "sound\n"},
      {"a song cut short",
       {{"songs/song_two.hsc", cut_song}},
       "P/songs/song_two.hsc: SongTwo: offset 2000: the order list names pattern 0, but the module "
       "holds 0 whole patterns; it needs 2739 bytes\n"},
  };
  // The whole printed text is compared, so a second, unexpected problem fails a case just as a
  // missing one does.
  for (const Case& c : cases) {
    EXPECT_EQ(ProblemsOf(Pack(c.files)), c.problems) << c.what;
  }
  // A palette alone is held against our picture, whose file the problems name.
  EXPECT_TRUE(ProblemsOf(Pack({{"scene/scene_palette.txt", Of("11 1 2 3\n")}}))
                  .starts_with("(ours) scene/scene_picture.png: ScenePicture: row 3, column 6: DAC "
                               "index 156 has no palette record\n"));
}

// The picture from any PNG: the palette made from its colours, transparent
// by its alpha or, without any, by its top-left pixel's colour.
TEST(PackTest, APictureOfAnyPngGetsItsPaletteMadeFromIt) {
  // The entries not set here are black. Index 0 is the ground, and 1 and 2 are the same two
  // colours RgbaPicture draws, so one set of expectations serves all five PNGs.
  std::vector<png_color> colours(256);
  colours[1] = {200, 100, 252};
  colours[2] = {40, 100, 252};
  ByteVector indices(136 * 91, 0);
  // A strip in row 10: columns 20 to 24 take colour 1 and columns 25 to 29 colour 2.
  for (int x = 20; x < 30; ++x) indices[10 * 136 + x] = x < 25 ? 1 : 2;
  // The ground has to come out transparent in all of these, also at alpha 127, where it is partly
  // visible in the source. Were it taken as a colour, the palette would hold a third record.
  const std::pair<const char*, ByteVector> pngs[] = {
      {"true colour with alpha", RgbaPicture()},
      {"alpha ground half visible", RgbaPicture(127)},
      {"a key colour", RgbaPicture(0, false)},
      {"indexed", EncodePng(136, 91, PNG_COLOR_TYPE_PALETTE, indices, colours)},
      {"indexed with a transparent entry",
       EncodePng(136, 91, PNG_COLOR_TYPE_PALETTE, indices, colours, {0})},
  };
  const ShowItems ours = CurrentItems();
  for (const auto& [what, png] : pngs) {
    SCOPED_TRACE(what);
    const PackItems read = ReadPackItems(Pack({{"scene/scene_picture.png", png}}), &ours);
    // An assertion that ends the test, like the one on the palette's size, because the lines after
    // them index into the palette.
    ASSERT_EQ(ProblemLines("P", read.problems), "");
    // Both lettering colours, darkest first, as 6-bit intensities.
    ASSERT_EQ(read.items.palette.size(), 2u);
    // The made palette starts at index 11, so the darker lettering colour gets 11.
    EXPECT_EQ(read.items.palette[0].index, 11);
    // An 8-bit sample becomes a 6-bit one by division by four: 40, 100, 252 give 10, 25, 63.
    // Scaling by 63/255 would turn 252 into 62 instead. The brighter colour's red goes from 200 to
    // 50 in the same way.
    EXPECT_EQ(
        (std::array{read.items.palette[0].r, read.items.palette[0].g, read.items.palette[0].b}),
        (std::array<std::uint8_t, 3>{10, 25, 63}));
    EXPECT_EQ(read.items.palette[1].r, 50);
    // The top-left pixel is ground in all five PNGs, and index 0 is what the picture holds for
    // transparent.
    EXPECT_EQ(read.items.picture[0], 0);
    // The origins stand in the fixed order of the items that OriginLines prints: 5 is ScenePicture
    // and 6 is ScenePaletteTable. The palette names the picture's file because it was made from
    // it.
    EXPECT_EQ(read.origins[5].converted, "a PNG in any colours: 2 colours");
    EXPECT_EQ(read.origins[6].file, "scene/scene_picture.png");
  }
}

// Writes the files as a folder and as a zip, each in a fresh temporary place.
class PackFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name and the process id keep tests that run side by side in separate processes
    // out of each other's folders.
    dir_ = fs::temp_directory_path() /
           ("pack_test_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
            std::to_string(::getpid()));
    // Clears what an aborted run with the same process id may have left, since stray files would
    // turn up in the pack.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  // Removing a folder takes away symbolic links themselves and not what they point to, so the
  // tests may link freely.
  void TearDown() override { fs::remove_all(dir_); }

  // Different names give folders side by side under dir_, which is how a test gets something
  // outside the pack. File names must be relative: an absolute one would replace the whole path in
  // the join.
  fs::path Folder(const Files& files, const std::string& name = "pack") {
    for (const auto& [file, bytes] : files) {
      const fs::path path = dir_ / name / file;
      fs::create_directories(path.parent_path());
      // The stream is a temporary, so it is flushed and closed at the end of this statement,
      // before anything reads the folder.
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
    }
    return dir_ / name;
  }

  ByteVector Zip(const Files& files) {
    const fs::path path = dir_ / "pack.zip";
    int error = 0;
    // Truncating lets a test call Zip several times: each archive starts empty at the same path,
    // and the earlier ones live on as returned bytes.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    for (const auto& [name, bytes] : files) {
      // The last argument 0 leaves the buffer with the caller. libzip reads it at zip_close, so
      // the files must stay alive and unchanged until then. The archive owns the source once
      // zip_file_add succeeds; after a failure it has to be freed here.
      zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
      if (zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0)
        zip_source_free(source);
    }
    // The archive is written out by this call, so the file can be read back after it and not
    // before.
    EXPECT_EQ(zip_close(archive), 0);
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // A space follows every name, the last one included, so the expected lists end in a space.
  static std::string Names(const PackFiles& pack) {
    std::string names;
    for (const PackFile& file : pack.files) names += file.name + " ";
    return names;
  }

  fs::path dir_;
};

TEST_F(PackFilesTest, AFolderAndAZipOfItGiveTheSameItems) {
  // Chosen so that conversions show: the title keeps its leading space and loses its line end, and
  // ANSI 1;91, bright red, becomes the colour code @0C, written once for both letters.
  const Files files = {{"texts/title_line.txt", Of(" another title\n")},
                       {"logos/logo_screen_a.ans", Of("\x1b[1;91mHI\r\n")},
                       {"scene/scene_picture.png", RgbaPicture()},
                       {"songs/song_one.hsc", Song()}};
  const PackFiles folder = ReadPack(Folder(files));
  const PackFiles zip = ReadPackZip(Zip(files));
  // The reader drops the shared leading folder, so all three packs must list the same names.
  Files inside;  // a zip made of the folder itself holds its name before each
  for (const auto& [name, bytes] : files) inside["mypack/" + name] = bytes;
  const PackFiles zip_of_folder = ReadPackZip(Zip(inside));
  const ShowItems ours = CurrentItems();
  for (const PackFiles* pack : {&folder, &zip, &zip_of_folder}) {
    EXPECT_EQ(AllOf(pack->problems), "");
    EXPECT_EQ(Names(*pack),
              "logos/logo_screen_a.ans scene/scene_picture.png songs/song_one.hsc "
              "texts/title_line.txt ");
    const PackItems read = ReadPackItems(*pack, &ours);
    EXPECT_EQ(ProblemLines("P", read.problems), "");
    EXPECT_EQ(read.items.title_line, Of(" another title"));
    EXPECT_EQ(read.items.logo_a, Of("@0CHI\xFF"));
    EXPECT_EQ(read.items.song_two, ours.song_two);
    EXPECT_EQ(OriginLines("P", read.origins),
              "ScrollMessages[1]  ours\n"
              "ScrollMessages[2]  ours\n"
              "ScrollMessages[3]  ours\n"
              "CreditLine         ours\n"
              "TitleLine          P/texts/title_line.txt\n"
              "ScenePicture       P/scene/scene_picture.png, from a PNG in any colours: 2 colours\n"
              "ScenePaletteTable  P/scene/scene_picture.png, from the picture's colours\n"
              "LogoScreenA        P/logos/logo_screen_a.ans, from ANSI art\n"
              "LogoScreenB        ours\n"
              "SongOne            P/songs/song_one.hsc\n"
              "SongTwo            ours\n");
  }
}

TEST_F(PackFilesTest, NoZipEntryLeadsOutsideThePackAndEveryOneIsBounded) {
  // Four ways out: climbing at once, an absolute path, climbing after entering a folder (the first
  // .. returns to the pack, the second leaves it), and a drive letter with backslashes. The sound
  // entry beside them must still be read.
  const Files outside = {{"../texts/title_line.txt", Of("x\n")},
                         {"/etc/passwd", Of("x")},
                         {"texts/../../x", Of("x")},
                         {"c:\\texts\\x.txt", Of("x")},
                         {"texts/title_line.txt", Of("ok\n")}};
  const PackFiles read = ReadPackZip(Zip(outside));
  EXPECT_EQ(Names(read), "texts/title_line.txt ");
  EXPECT_EQ(ProblemLines("", read.problems),
            "../texts/title_line.txt: the name leads outside the pack\n"
            "/etc/passwd: the name leads outside the pack\n"
            "c:\\texts\\x.txt: the name leads outside the pack\n"
            "texts/../../x: the name leads outside the pack\n");

  // A large entry is refused by the size it declares, before it is read.
  const PackFiles large =
      ReadPackZip(Zip({{"songs/song_one.hsc", ByteVector(kMostFileBytes + 1, 0)}}));
  EXPECT_EQ(ProblemLines("", large.problems),
            "songs/song_one.hsc: larger than a pack's files may be (1 MiB each, 4 MiB in all)\n");
  Files many;
  // Names from 100 to 169 have equal length, so their sorted order is their numeric one. The first
  // 64 end at 163, and the one problem names 164, the first file too many; 165 to 169 add no
  // lines. That these are no item's names is left to ReadPackItems.
  for (int i = 0; i < 70; ++i) many["texts/" + std::to_string(100 + i)] = Of("x");
  const PackFiles counted = ReadPackZip(Zip(many));
  EXPECT_EQ(counted.files.size(), kMostPackFiles);
  EXPECT_EQ(ProblemLines("", counted.problems), "texts/164: more than 64 files in the pack\n");
}

TEST_F(PackFilesTest, ADamagedZipIsOneClearProblem) {
  const ByteVector zip = Zip(
      {{"texts/title_line.txt", Of(std::string(300, 'a') + "\n")}, {"songs/song_one.hsc", Song()}});
  ByteVector flipped = zip;
  // A zip entry's local header takes 30 bytes and this name 18, so the data starts no earlier than
  // offset 48. The directory at the archive's end stays whole, so the zip still opens and the
  // fault shows when the entry is read.
  flipped[60] ^= 0xFF;  // inside the first entry's data, the song's
  // The cut takes away the end of the archive, where a zip keeps its directory, so it reads as no
  // zip at all.
  ByteVector cut(zip.begin(), zip.begin() + static_cast<std::ptrdiff_t>(zip.size() / 2));
  const std::pair<ByteVector, std::string> cases[] = {
      {Of("not a zip at all"), "Z: not a zip file, or a damaged one: Not a zip archive\n"},
      {cut, "Z: not a zip file, or a damaged one: Not a zip archive\n"},
      {{}, "Z: the file is empty, not a zip file\n"},
  };
  for (const auto& [bytes, problem] : cases) {
    EXPECT_EQ(ProblemLines("Z", ReadPackZip(bytes).problems), problem);
  }
  const PackFiles damaged = ReadPackZip(flipped);
  ASSERT_EQ(damaged.problems.size(), 1u) << ProblemLines("", damaged.problems);
  EXPECT_EQ(damaged.problems[0].file, "songs/song_one.hsc");
  // Just the beginning is compared, as the rest tells how the reading failed.
  EXPECT_TRUE(damaged.problems[0].rule.starts_with("the entry is damaged: "))
      << damaged.problems[0].rule;
}

TEST_F(PackFilesTest, AFoldersLinksAreFollowedOnlyInsideIt) {
  const fs::path pack = Folder({{"texts/title_line.txt", Of(" title\n")}});
  // Beside the pack and not in it, so links to it lead outside.
  Folder({{"secret.txt", Of("a secret\n")}}, "elsewhere");
  fs::create_directories(pack / "songs");
  fs::create_symlink(dir_ / "elsewhere" / "secret.txt", pack / "texts" / "credit_line.txt");
  // A linked folder is refused as a whole: the problem names logos, and secret.txt within it is
  // not listed.
  fs::create_symlink(dir_ / "elsewhere", pack / "logos");
  // This link stays inside the pack, so it is followed, and the file appears under the link's
  // name.
  fs::create_symlink(pack / "texts" / "title_line.txt", pack / "texts" / "scroll_message_1.txt");
  // Even empty, a folder at this depth is reported, while the empty songs folder passes without a
  // word.
  fs::create_directories(pack / "texts" / "deeper");
  const PackFiles read = ReadPack(pack);
  EXPECT_EQ(Names(read), "texts/scroll_message_1.txt texts/title_line.txt ");
  EXPECT_EQ(ProblemLines("", read.problems),
            "logos: a link to outside the pack\n"
            "texts/credit_line.txt: a link to outside the pack\n"
            "texts/deeper/: no item lies in a folder this deep\n");
  EXPECT_EQ(ProblemLines("P", ReadPack(dir_ / "no such pack").problems),
            "P: cannot open the pack: No such file or directory\n");
}

}  // namespace
}  // namespace resources

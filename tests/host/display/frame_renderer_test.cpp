/*
 * Builds machine frames by hand, renders them and compares single dots or whole pictures with what
 * a VGA display shows. The text tests start from a screen of blanks with the cursor off, so a lit
 * dot can come just from what the test itself added. The run test drives one renderer through a
 * chain of changes and holds each picture against RenderFrame's, which is given that one frame
 * alone. The last test checks the row comparison by itself, at lengths around multiples of eight.
 */
#include "host/display/frame_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "machine/hardware/bios_palettes.h"
#include "machine/hardware/rom.h"

namespace {

using host::RgbImage;
using machine::Frame;

Frame TextFrame() {
  Frame f;
  f.mode = 3;
  f.dac = machine::TextModeDefaultDac();
  // A cell is two bytes, character then attribute, hence the step of two. Attribute 0x07 is light
  // grey on black, so a blank shows black dots.
  for (std::size_t i = 0; i < machine::kTextMemorySize; i += 2) {
    f.memory[i] = 0x20;
    f.memory[i + 1] = 0x07;
  }
  f.cursor_start = 0x20;  // off, unless a test wants it
  return f;
}

// Rows count from the start of text memory, not from the top of the screen: row 31, column 0 is
// byte 31 * 160 = 4960, below the 25 rows shown at start address 0.
void Put(Frame& f, int row, int column, std::uint8_t ch, std::uint8_t attribute) {
  f.memory[row * 160 + column * 2] = ch;
  f.memory[row * 160 + column * 2 + 1] = attribute;
}

// The colour at dot (x, y) of a rendered image.
std::array<int, 3> At(const RgbImage& image, int x, int y) {
  // Three bytes a dot and no padding between rows: dot (13, 8) of a 720-dot-wide image starts at
  // byte (8 * 720 + 13) * 3 = 17319.
  const std::uint8_t* p = image.pixels.data() + (y * image.width + x) * 3;
  return {p[0], p[1], p[2]};
}

constexpr std::array<int, 3> kBlack{0, 0, 0};
constexpr std::array<int, 3> kLightGrey{0xAA, 0xAA, 0xAA};
constexpr std::array<int, 3> kBrown{0xAA, 0x55, 0x00};
constexpr std::array<int, 3> kWhite{0xFF, 0xFF, 0xFF};

TEST(FrameRenderer, GraphicsGoThroughTheDac) {
  Frame f;
  f.mode = 0x13;
  // The very last dot of the screen, so that a wrong row length shows too. Its number 5 takes its
  // colour from DAC bytes 15 to 17.
  f.memory[320 * 199 + 319] = 5;
  f.dac[15] = 63;
  f.dac[16] = 1;
  f.dac[17] = 32;
  RgbImage image;
  host::RenderFrame(f, image);
  ASSERT_EQ(image.width, 320);
  ASSERT_EQ(image.height, 200);
  // Six-bit DAC values must fill eight bits, as v << 2 | v >> 4 does: 63 gives 0xFF, 1 gives 0x04
  // and 32 gives 128 + 2 = 0x82. A bare shift would give 0xFC and 0x80 for the first and last.
  EXPECT_EQ(At(image, 319, 199), (std::array<int, 3>{0xFF, 0x04, 0x82}));
}

TEST(FrameRenderer, TextColoursGoThroughTheAttributeMap) {
  Frame f = TextFrame();
  Put(f, 0, 0, 0xDB, 0x06);  // brown is DAC entry 20, not 6
  Put(f, 0, 1, 0xDB, 0x0F);
  RgbImage image;
  host::RenderFrame(f, image);
  ASSERT_EQ(image.width, 720);
  ASSERT_EQ(image.height, 400);
  // Cells are 9 x 16 dots, so x = 4 lies inside the first and x = 13 = 9 + 4 inside the second.
  EXPECT_EQ(At(image, 4, 8), kBrown);
  EXPECT_EQ(At(image, 13, 8), kWhite);
}

TEST(FrameRenderer, NinthDotRepeatsTheEighthOnlyForLineCharacters) {
  Frame f = TextFrame();
  Put(f, 0, 0, 0xC4, 0x07);  // horizontal line: joins its neighbour
  Put(f, 0, 1, 0xDB, 0x07);  // full block: also a line character
  Put(f, 0, 2, 0xB0, 0x07);  // light shade: not one
  RgbImage image;
  host::RenderFrame(f, image);
  // The font has 16 bytes a glyph, one for each scan line, with the eighth dot in bit 0. The
  // search ends at the first line that reaches that dot, so it needs a glyph that has one.
  int line = 0;
  while (!(machine::kVgaFont8x16[16 * 0xC4 + line] & 1)) ++line;
  EXPECT_EQ(At(image, 8, line), kLightGrey);
  // Dot 17 = 9 + 8 is the ninth of the second cell; dot 26 = 18 + 8 below is the ninth of the
  // third.
  EXPECT_EQ(At(image, 17, 3), kLightGrey);
  for (int y = 0; y < 16; ++y) EXPECT_EQ(At(image, 26, y), kBlack);
}

TEST(FrameRenderer, NinthDotRepeatsTheEighthFromC0ToDf) {
  // The ends of the line-drawing range and the glyphs just outside it, in
  // yellow on blue, so that a ninth dot in the wrong colour shows too.
  struct Case {
    std::uint8_t glyph;
    bool repeats;
  };
  constexpr Case kCases[] = {{0xBF, false}, {0xC0, true}, {0xDF, true}, {0xE0, false}};
  constexpr std::array<int, 3> kYellow{0xFF, 0xFF, 0x55}, kBlue{0x00, 0x00, 0xAA};
  Frame f = TextFrame();
  for (int column = 0; column < 4; ++column) Put(f, 0, column, kCases[column].glyph, 0x1E);
  RgbImage image;
  host::RenderFrame(f, image);
  for (int column = 0; column < 4; ++column) {
    const Case& c = kCases[column];
    int joined = 0;
    for (int y = 0; y < 16; ++y) {
      const auto eighth = At(image, column * 9 + 7, y);
      const auto ninth = At(image, column * 9 + 8, y);
      EXPECT_EQ(ninth, c.repeats && eighth == kYellow ? kYellow : kBlue)
          << "glyph " << std::hex << int{c.glyph} << std::dec << ", line " << y;
      joined += eighth == kYellow;
    }
    // Without this count a glyph whose eighth column is blank would pass with an all-blue ninth
    // column and prove nothing about repeating.
    if (c.repeats) {
      EXPECT_GT(joined, 0) << "the glyph shows nothing to repeat";
    }
  }
}

TEST(FrameRenderer, StartAddressAndPresetRowScanPickTheFirstLineShown) {
  Frame f = TextFrame();
  Put(f, 31, 0, 0xDB, 0x0F);  // row 31, the first cell
  // The start address counts cells, not bytes, so row 31 is 2480 here though its memory offset is
  // 4960.
  f.start_address = 31 * 80;
  RgbImage image;
  host::RenderFrame(f, image);
  EXPECT_EQ(At(image, 0, 0), kWhite);
  EXPECT_EQ(At(image, 0, 15), kWhite);
  EXPECT_EQ(At(image, 0, 16), kBlack);

  f.preset_row_scan = 12;
  host::RenderFrame(f, image);
  EXPECT_EQ(At(image, 0, 3), kWhite);
  EXPECT_EQ(At(image, 0, 4), kBlack) << "only four scan lines of the row remain";

  // A 26th row shows its top lines at the bottom.
  Put(f, 56, 0, 0xDB, 0x0F);
  host::RenderFrame(f, image);
  EXPECT_EQ(At(image, 0, 399 - 11), kWhite);
  EXPECT_EQ(At(image, 0, 399 - 12), kBlack);
}

TEST(FrameRenderer, CursorAndBlinkFollowTheFrameCount) {
  Frame f = TextFrame();
  f.cursor_start = 0x0D;
  f.cursor_end = 0x0E;
  f.cursor_location = 2 * 80 + 3;
  Put(f, 0, 0, 0xDB, 0x8F);  // blinking white block
  RgbImage image;
  f.number = 0;
  host::RenderFrame(f, image);
  EXPECT_EQ(At(image, 3 * 9, 2 * 16 + 13), kLightGrey);
  EXPECT_EQ(At(image, 3 * 9, 2 * 16 + 12), kBlack);
  EXPECT_EQ(At(image, 0, 0), kWhite);
  // The cursor's half-period is 8 frames and the text's is 16, so at frame 8 just the cursor may
  // have gone.
  f.number = 8;
  host::RenderFrame(f, image);
  EXPECT_EQ(At(image, 3 * 9, 2 * 16 + 13), kBlack) << "cursor off for 8 frames";
  EXPECT_EQ(At(image, 0, 0), kWhite);
  f.number = 16;
  host::RenderFrame(f, image);
  EXPECT_EQ(At(image, 0, 0), kBlack) << "blinking text off for 16 frames";
}

// A text memory of varied cells, every row unlike the others.
Frame VariedTextFrame() {
  Frame f = TextFrame();
  // A fixed seed gives the same cells on each run, so a failure can be repeated.
  std::uint32_t state = 12345;
  for (std::size_t i = 0; i < machine::kTextMemorySize; i += 2) {
    state = state * 1103515245 + 12345;
    f.memory[i] = static_cast<std::uint8_t>(state >> 16);
    // Bit 7 is the blink bit. It stays clear here so that no cell blinks until a step below sets
    // it.
    f.memory[i + 1] = static_cast<std::uint8_t>(state >> 24) & 0x7F;
  }
  return f;
}

TEST(FrameRenderer, RunOfFramesLooksAsEachFrameAlone) {
  // Each step changes the frame before; every picture must be RenderFrame's.
  struct Step {
    const char* what;
    void (*change)(Frame&);
  };
  // The steps build on each other and their order matters: a start address or cursor set by one
  // stays for the next. The steps near cell 16384 begin 3 and then 2 rows before it, so the rest
  // of the screen must come from the start of memory.
  const Step steps[] = {
      {"first", [](Frame&) {}},
      {"same again", [](Frame&) {}},
      {"glide down a few lines", [](Frame& f) { f.preset_row_scan = 4; }},
      {"and on into the next row", [](Frame& f) { f.start_address = 80, f.preset_row_scan = 2; }},
      {"glide back up two rows", [](Frame& f) { f.start_address = 0, f.preset_row_scan = 0; }},
      {"down by several rows", [](Frame& f) { f.start_address = 5 * 80; }},
      {"a cell changes as it moves",
       [](Frame& f) { f.start_address = 6 * 80, f.memory[2 * (10 * 80 + 7)] ^= 0x55; }},
      {"start off a row's beginning", [](Frame& f) { f.start_address = 6 * 80 + 3; }},
      {"a colour changes", [](Frame& f) { f.dac[3 * 7] = 10; }},
      {"the cursor appears",
       [](Frame& f) {
         f.cursor_start = 0x0D, f.cursor_end = 0x0E, f.cursor_location = 12 * 80 + 9;
       }},
      {"the cursor moves with the text",
       [](Frame& f) { f.start_address += 80, f.cursor_location = 14 * 80; }},
      {"the cursor blinks off", [](Frame& f) { f.number = 8; }},
      {"blinking text, on",
       [](Frame& f) { f.number = 0, f.memory[2 * (15 * 80 + 1) + 1] |= 0x80; }},
      {"blinking text, off", [](Frame& f) { f.number = 16; }},
      {"moved while blinking", [](Frame& f) { f.start_address -= 80; }},
      {"graphics between", [](Frame& f) { f.mode = 0x13; }},
      {"a dot changes in graphics", [](Frame& f) { f.memory[320 * 50 + 7] ^= 0x21; }},
      {"text again, moved", [](Frame& f) { f.mode = 3, f.start_address += 2 * 80; }},
      {"wrapping round the end of memory",
       [](Frame& f) { f.start_address = 16384 - 3 * 80, f.preset_row_scan = 9; }},
      {"glide on over the wrap", [](Frame& f) { f.start_address = 16384 - 2 * 80; }},
  };
  // Kept for the whole run, since what is tested is how it carries rows over from the picture
  // before.
  host::FrameRenderer renderer;
  Frame f = VariedTextFrame();
  host::IndexedPicture before;
  for (const Step& step : steps) {
    step.change(f);
    RgbImage alone;
    host::RenderFrame(f, alone);
    const host::IndexedPicture& picture = renderer.Render(f);
    RgbImage in_run;
    host::ToRgb(picture, in_run);
    ASSERT_EQ(in_run.width, alone.width) << step.what;
    ASSERT_EQ(in_run.height, alone.height) << step.what;
    ASSERT_TRUE(in_run.pixels == alone.pixels) << step.what;
    // Whoever shows the pictures relies on what they say they took.
    ASSERT_EQ(picture.number, before.number + 1);
    ASSERT_EQ(picture.origin.size(), static_cast<std::size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y) {
      // The row of the previous picture that this one equals, or kDrawn if it was not taken from
      // there. After a scroll down by 4 lines, row y can name row y + 4.
      const int from = picture.origin[y];
      if (from == host::IndexedPicture::kDrawn) continue;
      ASSERT_TRUE(before.width == picture.width && from >= 0 && from < before.height) << step.what;
      ASSERT_TRUE(std::equal(&picture.dots[y * picture.width],
                             &picture.dots[(y + 1) * picture.width],
                             &before.dots[from * before.width]))
          << step.what << ": line " << y << " is not line " << from << " of the picture before";
    }
    // Dots are colour numbers, so a new DAC value alters the colour table and not the dots: each
    // row must still name itself as its origin.
    if (std::string_view(step.what) == "a colour changes") {
      for (int y = 0; y < picture.height; ++y) EXPECT_EQ(picture.origin[y], y) << "redrawn: " << y;
    }
    // A copy, so that the next Render cannot alter the rows it will be compared with.
    before = picture;
  }
}

TEST(DifferingColumns, SpanTheFirstToTheLastDotThatDiffers) {
  // Differences at the ends and around the steps that are compared at once.
  for (const int count : {1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 320, 720}) {
    std::vector<std::uint8_t> a(count), b;
    for (int i = 0; i < count; ++i) a[i] = static_cast<std::uint8_t>(i * 37 % 251);
    b = a;
    EXPECT_EQ(host::DifferingColumns(a.data(), b.data(), count), host::IndexedPicture::Columns{})
        << count << " dots, none differ";
    std::vector<int> places;
    for (const int p : {0, 1, 7, 8, 15, 16, 17, count / 2}) places.push_back(p);
    for (const int from_end : {1, 2, 8, 9, 16, 17}) places.push_back(count - from_end);
    // Short rows lack some of these places: a row of one dot keeps place 0 alone, though more than
    // once, which does no harm.
    std::erase_if(places, [&](int p) { return p < 0 || p >= count; });
    for (const int first : places) {
      for (const int last : places) {
        if (last < first) continue;
        b = a;
        // The two masks use different bits, so when first and last are the same dot they add up to
        // 0x41 instead of cancelling out.
        b[first] ^= 0x40;
        b[last] ^= 0x01;
        // The end is one past the last differing dot: a single difference at dot 1 gives {1, 2}.
        EXPECT_EQ(host::DifferingColumns(a.data(), b.data(), count),
                  (host::IndexedPicture::Columns{first, last + 1}))
            << count << " dots, differing at " << first << " and " << last;
      }
    }
  }
}

}  // namespace

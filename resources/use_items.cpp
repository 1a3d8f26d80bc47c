/*
 * Copies the show's global items out into a ShowItems, and puts another set in their place. The
 * short texts and the picture are copied into fixed storage, while the palette, logos and songs
 * become spans into a set kept alive here.
 */
#include <algorithm>
#include <memory>

#include "resources/resources.h"
#include "resources/show_items.h"

namespace resources {
namespace {

template <std::size_t N>
machine::ShortString<N> Short(const std::vector<std::uint8_t>& text) {
  machine::ShortString<N> value{};
  // A text longer than N is cut to N, so the copy stays inside the array.
  value.length = static_cast<std::uint8_t>(std::min(text.size(), N));
  std::copy_n(text.begin(), value.length, value.chars.begin());
  return value;
}

template <std::size_t N>
std::vector<std::uint8_t> Bytes(const machine::ShortString<N>& text) {
  return {text.chars.begin(), text.chars.begin() + text.length};
}

}  // namespace

// The result owns copies of everything, so it stays valid when UseItems later replaces the
// globals.
ShowItems CurrentItems() {
  ShowItems items;
  for (int i = 0; i < 3; ++i) items.messages[i] = Bytes(ScrollMessages[i]);
  items.credit_line = Bytes(CreditLine);
  items.title_line = Bytes(TitleLine);
  items.picture.assign(&ScenePicture[0][0], &ScenePicture[0][0] + kPictureRows * kPictureColumns);
  items.palette.assign(ScenePaletteTable.begin(), ScenePaletteTable.end());
  items.logo_a.assign(LogoScreenA.begin(), LogoScreenA.end());
  items.logo_b.assign(LogoScreenB.begin(), LogoScreenB.end());
  items.song_one.assign(SongOne.begin(), SongOne.end());
  items.song_two.assign(SongTwo.begin(), SongTwo.end());
  return items;
}

void UseItems(ShowItems items) {
  // Kept for the rest of the run: the spans below point into them.
  static std::unique_ptr<ShowItems> kept;
  // A second call frees the first set, so pointers taken from the old spans must not be used after
  // it.
  kept = std::make_unique<ShowItems>(std::move(items));
  for (int i = 0; i < 3; ++i) ScrollMessages[i] = Short<255>(kept->messages[i]);
  CreditLine = Short<81>(kept->credit_line);
  TitleLine = Short<81>(kept->title_line);
  // A picture with too few bytes leaves the remaining pixels as they were.
  std::copy_n(kept->picture.begin(), std::min(kept->picture.size(), kPictureRows * kPictureColumns),
              &ScenePicture[0][0]);
  ScenePaletteTable = kept->palette;
  LogoScreenA = kept->logo_a;
  LogoScreenB = kept->logo_b;
  SongOne = kept->song_one;
  SongTwo = kept->song_two;
  // Must follow the two credit lines: with the old digest, CheckCredits would end the program over
  // the new ones.
  CreditsDigest = DigestOfCredits(CreditLine, TitleLine);
}

}  // namespace resources

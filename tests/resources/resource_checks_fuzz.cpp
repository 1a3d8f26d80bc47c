// libFuzzer target: every reader and check of the resource step over arbitrary
// bytes. The first byte picks the reader; none may crash, hang or read past
// its input, and a refused item must say why.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "resources/checks.h"
#include "resources/pack/palette_source.h"
#include "resources/pack/png_source.h"
#include "resources/pack/text_source.h"

namespace {

// An empty list passes, so this doesn't demand a refusal; it only requires that a problem, once
// reported, has its item, position and rule filled in.
void MustExplain(const std::vector<resources::Problem>& problems) {
  for (const resources::Problem& problem : problems) {
    if (problem.item.empty() || problem.position.empty() || problem.rule.empty()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The reader's input starts after the selector byte, so an input of one byte tests that reader
  // on empty data.
  const resources::Bytes bytes(data + 1, size - 1);
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  // A first byte of 7 gives 2, the palette reader; the remainder keeps all 256 values in use.
  switch (data[0] % 5) {
    case 0:
      MustExplain(resources::CheckLogoScreen("L", bytes));
      break;
    case 1:
      MustExplain(resources::CheckSong("S", bytes));
      break;
    case 2: {
      const resources::DecodedPalette palette = resources::DecodePaletteSource(text);
      MustExplain(palette.problems);
      // The records are checked even when the source had problems, so the check must also cope
      // with what a refused palette leaves behind.
      MustExplain(resources::CheckScenePaletteTable(palette.records));
      break;
    }
    case 3: {
      const resources::DecodedText decoded = resources::DecodeTextSource("T", text);
      MustExplain(decoded.problems);
      // One decoded text goes to both checks, again whether or not decoding reported problems.
      MustExplain(resources::CheckCreditsLine("C", decoded.bytes));
      MustExplain(resources::CheckScrollMessage("M", decoded.bytes));
      break;
    }
    case 4: {
      const resources::DecodedPicture picture = resources::DecodeIndexedPng(bytes);
      MustExplain(picture.problems);
      if (picture.problems.empty()) {
        // The size is only held to the pixel count once the picture is accepted; a refused one is
        // not checked further.
        if (picture.pixels.size() != picture.width * picture.height) std::abort();
        MustExplain(
            resources::CheckScenePicture(picture.width, picture.height, picture.pixels, {}));
      }
      break;
    }
  }
  return 0;
}

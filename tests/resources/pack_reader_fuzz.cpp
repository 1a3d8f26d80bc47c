#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>

#include <zlib.h>

#include "resources/items_bytes.h"
#include "resources/pack/browser_png.h"
#include "resources/pack/pack.h"
#include "resources/pack/pack_report.h"
#include "resources/resources.h"
#include "resources/show_items.h"

// Any bytes as a content pack from a stranger: as a zip file, or as a pack's
// files given directly (so that every item's reading and converting is
// reached without a zip around it). Nothing crashes, every problem names its
// rule and, but for one of the pack as a whole, its file; and a pack with no
// problem has items that keep every rule the show relies on. The page, whose
// browser decodes the picture (here libpng and zlib stand in for it), reads
// a pack to the same items and problems (a damaged PNG may be told in other
// words), and the items it hands the show's module arrive whole.
namespace {

// The items' names, some in the other forms a pack may give, and a few that
// are no item.
const char* const kNames[] = {
    "texts/scroll_message_1.txt", "texts/scroll_message_2.txt", "texts/scroll_message_3.txt",
    "texts/credit_line.txt",      "texts/title_line.txt",       "scene/scene_picture.png",
    "scene/scene_palette.txt",    "logos/logo_screen_a.cct",    "logos/logo_screen_a.ans",
    "logos/logo_screen_b.bin",    "logos/LOGO_SCREEN_B.ANS",    "songs/song_one.hsc",
    "songs/song_two.hsc",         "texts/scroll_message_4.txt", "readme.txt",
};

// Files as (name byte, length in two bytes, bytes), to the input's end.
resources::PackFiles Files(const std::uint8_t* data, std::size_t size) {
  resources::PackFiles pack;
  std::size_t at = 0;
  while (at + 3 <= size) {
    const char* name = kNames[data[at] % std::size(kNames)];
    const std::size_t length =
        std::min<std::size_t>(data[at + 1] | data[at + 2] << 8, size - at - 3);
    pack.files.push_back({name, {data + at + 3, data + at + 3 + length}});
    at += 3 + length;
  }
  return pack;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const resources::ShowItems ours = resources::CurrentItems();
  const resources::PackFiles files =
      data[0] & 1 ? resources::ReadPackZip({data + 1, size - 1}) : Files(data + 1, size - 1);
  const resources::PackItems read = resources::ReadPackItems(files, &ours);
  for (const resources::Problem& problem : read.problems) {
    // Only a problem of the pack as a whole names no file.
    if (problem.rule.empty() || (problem.file.empty() && !problem.item.empty())) std::abort();
  }
  if (read.origins.size() != 11) std::abort();
  {
    resources::RgbaImage decoded;
    std::vector<std::uint8_t> rows;
    const resources::PackItems page = resources::ReadPackItems(
        files, &ours,
        resources::BrowserPngDecoding(
            [&decoded](const resources::PackFile& file) -> const resources::RgbaImage* {
              // The page decodes only what the reader asks it to.
              if (!resources::BrowserShouldDecode(file.bytes)) return nullptr;
              resources::DecodedRgba png = resources::DecodeRgbaPng(file.bytes);
              decoded = std::move(png.image);
              return png.problems.empty() ? &decoded : nullptr;
            },
            [&rows](const resources::PackFile& file) -> const std::vector<std::uint8_t>* {
              const auto data = resources::IndexedImageData(file.bytes);
              if (!data) return nullptr;
              // As the page inflates: no further than a byte past the rows.
              rows.assign(data->inflated + 1, 0);
              z_stream stream{};
              stream.next_in = const_cast<Bytef*>(data->deflated.data());
              stream.avail_in = static_cast<uInt>(data->deflated.size());
              stream.next_out = rows.data();
              stream.avail_out = static_cast<uInt>(rows.size());
              if (inflateInit(&stream) != Z_OK) return nullptr;
              const int end = inflate(&stream, Z_FINISH);
              rows.resize(rows.size() - stream.avail_out);
              inflateEnd(&stream);
              return end == Z_STREAM_END || end == Z_BUF_ERROR ? &rows : nullptr;
            }));
    const auto told = [](std::vector<resources::Problem> problems) {
      for (resources::Problem& problem : problems) {
        if (problem.file == "scene/scene_picture.png") problem = {"ScenePicture", "", "a problem"};
      }
      return resources::ProblemLines("", problems);
    };
    if (told(page.problems) != told(read.problems) ||
        resources::ItemsToBytes(page.items) != resources::ItemsToBytes(read.items)) {
      std::abort();
    }
    resources::ShowItems handed;
    if (!resources::ItemsFromBytes(resources::ItemsToBytes(page.items), handed) ||
        resources::ItemsToBytes(handed) != resources::ItemsToBytes(page.items)) {
      std::abort();
    }
  }
  if (!read.problems.empty()) return 0;
  const resources::ShowItems& items = read.items;
  bool broken = items.picture.size() != resources::kPictureRows * resources::kPictureColumns;
  for (const auto& message : items.messages) {
    broken = broken || !resources::CheckScrollMessage("M", message).empty();
  }
  broken = broken || !resources::CheckCreditsLine("C", items.credit_line).empty() ||
           !resources::CheckCreditsLine("T", items.title_line).empty() ||
           !resources::CheckScenePaletteTable(items.palette).empty() ||
           !resources::CheckScenePicture(resources::kPictureColumns, resources::kPictureRows,
                                         items.picture, items.palette)
                .empty() ||
           !resources::CheckLogoScreen("A", items.logo_a).empty() ||
           !resources::CheckLogoScreen("B", items.logo_b).empty() ||
           !resources::CheckSong("1", items.song_one).empty() ||
           !resources::CheckSong("2", items.song_two).empty();
  if (broken) std::abort();
  return 0;
}

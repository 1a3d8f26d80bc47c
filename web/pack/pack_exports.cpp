// The page's pack module: the page hands it a pack's files one by one (a
// zip's entries it inflated, or files dropped on it) and the picture as the
// browser decoded it; the module judges them by the program's own rules and
// makes the show's items of them, for the show's module to play.
#include <emscripten.h>

#include <map>
#include <memory>
#include <string>

#include "resources/items_bytes.h"
#include "resources/pack/browser_png.h"
#include "resources/pack/pack_gathering.h"
#include "resources/pack/pack_report.h"
#include "resources/resources.h"

namespace {

std::unique_ptr<resources::PackGathering> gathering;
resources::PackFiles files;
std::map<std::string, resources::RgbaImage> pictures;
// An indexed picture's image data, and what the browser inflated of it.
std::map<std::string, std::vector<std::uint8_t>> deflated, inflated;
std::string report;
std::vector<std::uint8_t> items;

std::vector<std::uint8_t> Copy(const std::uint8_t* bytes, int count) {
  return {bytes, bytes + (count > 0 ? count : 0)};
}

}  // namespace

extern "C" {

// A new pack: a zip of `zip_bytes` bytes, or loose files (-1). 0 if a zip
// of that size is refused outright.
EMSCRIPTEN_KEEPALIVE int bbs_pack_begin(double zip_bytes) {
  gathering = std::make_unique<resources::PackGathering>();
  files = {};
  pictures.clear();
  deflated.clear();
  inflated.clear();
  return zip_bytes < 0 || gathering->Begin(static_cast<std::size_t>(zip_bytes)) ? 1 : 0;
}

// The zip could not be walked: why.
EMSCRIPTEN_KEEPALIVE void bbs_pack_not_a_zip(const char* why) {
  if (gathering) gathering->NotAZip(why);
}

// An entry as the zip's directory tells it (`size` < 0: it tells none), or
// a file; a name without a folder is put in its item's. The most bytes to
// read of it, or -1 when it is not read, -2 when nothing further is.
EMSCRIPTEN_KEEPALIVE int bbs_pack_entry(const char* name, double size, int encrypted, int alone) {
  if (!gathering || gathering->Full()) return -2;
  const std::string full = alone ? resources::PackNameOf(name) : std::string(name);
  const auto most = gathering->Admit(
      full,
      size < 0 ? std::nullopt : std::optional<std::uint64_t>(static_cast<std::uint64_t>(size)),
      encrypted != 0);
  if (most) return static_cast<int>(*most);
  return gathering->Full() ? -2 : -1;
}

// The bytes read of the entry admitted last, at most what was allowed.
EMSCRIPTEN_KEEPALIVE void bbs_pack_entry_bytes(const std::uint8_t* bytes, int count) {
  if (gathering) gathering->Take(Copy(bytes, count));
}

EMSCRIPTEN_KEEPALIVE void bbs_pack_entry_damaged(const char* why) {
  if (gathering) gathering->Damaged(why);
}

// A dropped folder deeper than items lie, not walked: its name in the pack.
EMSCRIPTEN_KEEPALIVE void bbs_pack_folder_too_deep(const char* name) {
  if (gathering) gathering->Refuse(std::string(name) + "/", resources::kTooDeepFolder);
}

// The files gathered; their count.
EMSCRIPTEN_KEEPALIVE int bbs_pack_gathered() {
  if (gathering) files = gathering->Finish();
  gathering.reset();
  return static_cast<int>(files.files.size());
}

// File `index`'s bytes if the browser is to decode it as the picture, else null.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* bbs_pack_picture_file(int index, int* size) {
  if (index < 0 || static_cast<std::size_t>(index) >= files.files.size()) return nullptr;
  const resources::PackFile& file = files.files[static_cast<std::size_t>(index)];
  if (!file.name.ends_with(".png") && !file.name.ends_with(".PNG")) return nullptr;
  if (!resources::BrowserShouldDecode(file.bytes)) return nullptr;
  *size = static_cast<int>(file.bytes.size());
  return file.bytes.data();
}

// What the browser decoded of file `index`: RGBA, not premultiplied.
EMSCRIPTEN_KEEPALIVE void bbs_pack_picture_decoded(int index, int width, int height,
                                                   const std::uint8_t* rgba) {
  if (index < 0 || static_cast<std::size_t>(index) >= files.files.size()) return;
  resources::RgbaImage image{static_cast<std::size_t>(width), static_cast<std::size_t>(height),
                             Copy(rgba, width * height * 4)};
  pictures[files.files[static_cast<std::size_t>(index)].name] = std::move(image);
}

// File `index`'s image data if it is an indexed PNG, for the browser to
// inflate to `*inflated_size` bytes; else null.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* bbs_pack_indexed_data(int index, int* size,
                                                               int* inflated_size) {
  if (index < 0 || static_cast<std::size_t>(index) >= files.files.size()) return nullptr;
  const resources::PackFile& file = files.files[static_cast<std::size_t>(index)];
  auto data = resources::IndexedImageData(file.bytes);
  if (!data) return nullptr;
  *inflated_size = static_cast<int>(data->inflated);
  std::vector<std::uint8_t>& kept = deflated[file.name] = std::move(data->deflated);
  *size = static_cast<int>(kept.size());
  return kept.data();
}

// What the browser inflated of file `index`'s image data, at most one byte
// past what it must.
EMSCRIPTEN_KEEPALIVE void bbs_pack_indexed_inflated(int index, const std::uint8_t* bytes,
                                                    int count) {
  if (index < 0 || static_cast<std::size_t>(index) >= files.files.size()) return;
  inflated[files.files[static_cast<std::size_t>(index)].name] = Copy(bytes, count);
}

// Reads the pack's items, ours where it has none: their problems as
// --check-content tells them, `where` before each file, or empty when the
// pack plays.
EMSCRIPTEN_KEEPALIVE const char* bbs_pack_read(const char* where) {
  static const resources::ShowItems ours = resources::CurrentItems();
  const resources::PngDecoding browser = resources::BrowserPngDecoding(
      [](const resources::PackFile& file) {
        const auto found = pictures.find(file.name);
        return found == pictures.end() ? nullptr : &found->second;
      },
      [](const resources::PackFile& file) {
        const auto found = inflated.find(file.name);
        return found == inflated.end() ? nullptr : &found->second;
      });
  resources::PackItems read = resources::ReadPackItems(files, &ours, browser);
  const std::size_t count = read.problems.size();
  report.clear();
  items.clear();
  if (count == 0) {
    items = resources::ItemsToBytes(read.items);
  } else {
    report = std::to_string(count) + (count == 1 ? " problem:\n" : " problems:\n") +
             resources::ProblemLines(where, read.problems);
  }
  files = {};
  pictures.clear();
  deflated.clear();
  inflated.clear();
  return report.c_str();
}

// The items the pack made, for the show's module; none after problems.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* bbs_pack_items(int* size) {
  *size = static_cast<int>(items.size());
  return items.data();
}

}  // extern "C"

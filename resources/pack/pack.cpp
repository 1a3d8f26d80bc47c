/*
 * Matches a pack's files to the show's items by name, converts and checks them, and gathers items,
 * origins and problems in one PackItems. The constructor of Reading only puts files into slots;
 * Run then fills the items slot by slot, picture and palette together because one can be made from
 * the other. A problem does not stop the reading, so a caller must look at the problems before it
 * uses the items. PackNameOf uses the same table of names to put a lone file into its item's
 * folder.
 */
#include "resources/pack/pack.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "resources/pack/ansi_art.h"
#include "resources/pack/palette_source.h"
#include "resources/pack/picture_from_image.h"
#include "resources/pack/text_source.h"

namespace resources {
namespace {

// The values index kItems and files_, so the order here must be that of kItems; the static_assert
// below it compares only the counts. Run also counts on the three messages being neighbours.
enum class Slot {
  kMessage1,
  kMessage2,
  kMessage3,
  kCreditLine,
  kTitleLine,
  kPicture,
  kPalette,
  kLogoA,
  kLogoB,
  kSongOne,
  kSongTwo,
  kCount
};

// Stems and endings must be in small letters, as they are compared with lowered names. The first
// ending is the one OurName gives our own file.
struct ItemName {
  const char* item;
  const char* stem;  // the file's name in the pack without its ending
  std::vector<std::string_view> endings;
};

const ItemName kItems[] = {
    {"ScrollMessages[1]", "texts/scroll_message_1", {".txt"}},
    {"ScrollMessages[2]", "texts/scroll_message_2", {".txt"}},
    {"ScrollMessages[3]", "texts/scroll_message_3", {".txt"}},
    {"CreditLine", "texts/credit_line", {".txt"}},
    {"TitleLine", "texts/title_line", {".txt"}},
    {"ScenePicture", "scene/scene_picture", {".png"}},
    {"ScenePaletteTable", "scene/scene_palette", {".txt"}},
    {"LogoScreenA", "logos/logo_screen_a", {".cct", ".ans", ".bin"}},
    {"LogoScreenB", "logos/logo_screen_b", {".cct", ".ans", ".bin"}},
    {"SongOne", "songs/song_one", {".hsc"}},
    {"SongTwo", "songs/song_two", {".hsc"}},
};
static_assert(std::size(kItems) == static_cast<std::size_t>(Slot::kCount));

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The cast matters: std::tolower is undefined for the negative values that bytes from 0x80 up
  // have where char is signed.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The item a file in the pack is, by its name; DOS names come in capitals.
std::optional<Slot> SlotOf(const std::string& name) {
  // The whole name has to match, folder included: LOGOS/LOGO_SCREEN_A.ANS is kLogoA,
  // logo_screen_a.ans without its folder is nothing.
  const std::string lower = Lower(name);
  for (std::size_t k = 0; k < std::size(kItems); ++k) {
    for (std::string_view ending : kItems[k].endings) {
      if (lower == std::string(kItems[k].stem) + std::string(ending)) return static_cast<Slot>(k);
    }
  }
  return std::nullopt;
}

// The dot is kept and capitals are lowered, so LOGO_SCREEN_A.ANS gives ".ans".
std::string Ending(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? "" : Lower(name.substr(dot));
}

// Keeps pointers to the pack's files and to `ours`, and a reference to the decoding, so all three
// must outlive it. Run moves the result out and can be called only once.
class Reading {
 public:
  Reading(const PackFiles& pack, const ShowItems* ours, const PngDecoding& png)
      : ours_(ours), png_(png) {
    result_.problems = pack.problems;
    for (const PackFile& file : pack.files) {
      const std::optional<Slot> slot = SlotOf(file.name);
      if (!slot) {
        result_.problems.push_back({"", "", NoItem(file.name), file.name});
        continue;
      }
      // A reference to the slot's pointer, so that setting it below fills the slot. The first file
      // wins: in a pack sorted by name, logo_screen_a.ans is taken and logo_screen_a.cct beside it
      // becomes a problem.
      const PackFile*& taken = files_[static_cast<std::size_t>(*slot)];
      if (taken) {
        result_.problems.push_back({kItems[static_cast<std::size_t>(*slot)].item, "",
                                    "a second file for the item, beside " + taken->name,
                                    file.name});
        continue;
      }
      taken = &file;
    }
  }

  PackItems Run() {
    // The order of the calls is the order of the origins, since each adds its own as it goes.
    ShowItems& items = result_.items;
    for (int i = 0; i < 3; ++i) {
      const auto slot = static_cast<Slot>(static_cast<int>(Slot::kMessage1) + i);
      items.messages[i] = Text(slot, ours_ ? &ours_->messages[i] : nullptr);
      Check(slot, CheckScrollMessage(Item(slot), items.messages[i]));
    }
    items.credit_line = Text(Slot::kCreditLine, ours_ ? &ours_->credit_line : nullptr);
    Check(Slot::kCreditLine, CheckCreditsLine(Item(Slot::kCreditLine), items.credit_line));
    items.title_line = Text(Slot::kTitleLine, ours_ ? &ours_->title_line : nullptr);
    Check(Slot::kTitleLine, CheckCreditsLine(Item(Slot::kTitleLine), items.title_line));
    Picture();
    items.logo_a = Logo(Slot::kLogoA, ours_ ? &ours_->logo_a : nullptr);
    items.logo_b = Logo(Slot::kLogoB, ours_ ? &ours_->logo_b : nullptr);
    items.song_one = Song(Slot::kSongOne, ours_ ? &ours_->song_one : nullptr);
    items.song_two = Song(Slot::kSongTwo, ours_ ? &ours_->song_two : nullptr);
    return std::move(result_);
  }

 private:
  static const char* Item(Slot slot) { return kItems[static_cast<std::size_t>(slot)].item; }
  const PackFile* File(Slot slot) const { return files_[static_cast<std::size_t>(slot)]; }

  // Files of the pack with a name close to an item's are told which item they
  // missed, since they most likely mean it.
  static std::string NoItem(const std::string& name) {
    // For texts/credits.txt the answer lists the five names that texts/ holds. A name without a
    // folder, or with an unknown one, matches no stem and gets the general answer.
    const std::size_t slash = name.find('/');
    const std::string folder = slash == std::string::npos ? "" : Lower(name.substr(0, slash));
    std::string items;
    for (const ItemName& item : kItems) {
      if (std::string_view(item.stem).starts_with(folder + "/") && !folder.empty()) {
        for (std::string_view ending : item.endings) {
          // The stem begins with the same folder, so the slash found in the file's name is at the
          // same place in it.
          items += (items.empty() ? "" : ", ") + std::string(item.stem).substr(slash + 1) +
                   std::string(ending);
        }
      }
    }
    if (items.empty()) {
      return "no item of a pack has this name; items lie in texts/, scene/, logos/ and songs/";
    }
    return "no item of a pack has this name; " + folder + "/ holds " + items;
  }

  // An empty file name in an origin means that the item is ours.
  void Origin(Slot slot, std::string converted) {
    const PackFile* file = File(slot);
    result_.origins.push_back({Item(slot), file ? file->name : "", std::move(converted)});
  }

  // A problem of the item our own file holds is told as "(ours) NAME".
  void Check(Slot slot, std::vector<Problem> problems) {
    const PackFile* file = File(slot);
    for (Problem& problem : problems) {
      // Set for every problem, over anything the decoder or check may have put there.
      problem.file = file ? file->name : "(ours) " + OurName(slot);
      result_.problems.push_back(std::move(problem));
    }
  }

  static std::string OurName(Slot slot) {
    const ItemName& name = kItems[static_cast<std::size_t>(slot)];
    return name.stem + std::string(name.endings[0]);
  }

  // Neither in the pack nor given as ours.
  std::vector<std::uint8_t> Missing(Slot slot) {
    // Returns no bytes, so that a caller can use it in place of our own item. For a text, Run
    // still checks the empty result.
    result_.problems.push_back({Item(slot), "", "the file is missing", OurName(slot)});
    return {};
  }

  std::vector<std::uint8_t> Text(Slot slot, const std::vector<std::uint8_t>* ours) {
    const PackFile* file = File(slot);
    if (!file) {
      Origin(slot, "");
      return ours ? *ours : Missing(slot);
    }
    const std::string_view source(reinterpret_cast<const char*>(file->bytes.data()),
                                  file->bytes.size());
    DecodedText text = DecodeTextSource(Item(slot), source);
    // Bytes below 0x80 that are plain ASCII text read the same in UTF-8 and in code page 437, so
    // such a file is not told as converted.
    const bool ascii = std::all_of(file->bytes.begin(), file->bytes.end(),
                                   [](std::uint8_t b) { return b < 0x80; });
    Origin(slot, ascii ? "" : "UTF-8 text, to code page 437");
    Check(slot, std::move(text.problems));
    return text.bytes;
  }

  // With both files in the pack, the PNG must be indexed and the palette file gives its colours.
  // With the picture alone, any PNG will do and the palette is made from it. With the palette
  // alone, it is laid over our picture. With neither, both are ours.
  void Picture() {
    ShowItems& items = result_.items;
    // These stand for our own picture and for one made from any PNG. Only the indexed form brings
    // its own size, which CheckScenePicture then judges.
    std::size_t width = kPictureColumns, height = kPictureRows;
    const PackFile* picture = File(Slot::kPicture);
    const PackFile* palette = File(Slot::kPalette);
    if (palette) {
      DecodedPalette table = DecodePaletteSource(std::string_view(
          reinterpret_cast<const char*>(palette->bytes.data()), palette->bytes.size()));
      Check(Slot::kPalette, std::move(table.problems));
      items.palette = std::move(table.records);
    } else if (!picture) {
      items.palette = ours_ ? ours_->palette : std::vector<PaletteRecord>{};
      if (!ours_) Missing(Slot::kPalette);
    }
    if (picture && palette) {
      // The built-in form: the pixel values are the palette's DAC indices.
      DecodedPicture decoded = png_.indexed(*picture);
      Check(Slot::kPicture, std::move(decoded.problems));
      width = decoded.width;
      height = decoded.height;
      items.picture = std::move(decoded.pixels);
      Origin(Slot::kPicture, "");
      Origin(Slot::kPalette, "");
    } else if (picture) {
      DecodedRgba decoded = png_.rgba(*picture);
      // Has to be taken before the next line moves the problems away.
      const bool read = decoded.problems.empty();
      Check(Slot::kPicture, std::move(decoded.problems));
      MadePicture made;
      if (read) {
        made = PictureFromImage(decoded.image);
        Check(Slot::kPicture, std::move(made.problems));
      }
      // After a failed read `made` is still empty, and so are the picture and the palette set from
      // it.
      items.picture = std::move(made.pixels);
      items.palette = std::move(made.palette);
      std::string colours = std::to_string(items.palette.size()) + " colours";
      // If 900 colours were found and 200 kept, the origin says "200 colours, reduced from 900".
      if (made.colours_found > items.palette.size()) {
        colours += ", reduced from " + std::to_string(made.colours_found);
      }
      Origin(Slot::kPicture, "a PNG in any colours: " + colours);
      Origin(Slot::kPalette, "the picture's colours");
      // Origin found no palette file and left the name empty, which would tell the palette as
      // ours. This must directly follow that call, as it changes the last origin.
      result_.origins.back().file = picture->name;
    } else {
      // The palette has been settled above, either the pack's or ours; only the picture is left to
      // fill.
      if (ours_) {
        items.picture = ours_->picture;
      } else {
        Missing(Slot::kPicture);
      }
      Origin(Slot::kPicture, "");
      Origin(Slot::kPalette, "");
    }
    Check(Slot::kPalette, CheckScenePaletteTable(items.palette));
    // A refused PNG or a missing file has already left its problem, so an empty picture is not
    // judged for its size as well.
    if (!items.picture.empty()) {
      Check(Slot::kPicture, CheckScenePicture(width, height, items.picture, items.palette));
    }
  }

  std::vector<std::uint8_t> Logo(Slot slot, const std::vector<std::uint8_t>* ours) {
    const PackFile* file = File(slot);
    if (!file) {
      Origin(slot, "");
      return ours ? *ours : Missing(slot);
    }
    std::vector<std::uint8_t> screen;
    const std::string ending = Ending(file->name);
    if (ending == ".cct") {
      screen = file->bytes;
      Origin(slot, "");
    } else {
      // SlotOf lets through only the three endings of a logo, so what is neither .cct nor .bin is
      // .ans.
      Art art = ending == ".bin" ? ReadBinArt(Item(slot), file->bytes)
                                 : ReadAnsiArt(Item(slot), file->bytes);
      Origin(slot, ending == ".bin" ? "an 80-column BIN screen" : "ANSI art");
      // Returning here keeps CheckLogoScreen from adding problems about a screen that was never
      // made.
      if (!art.problems.empty()) {
        Check(slot, std::move(art.problems));
        return {};
      }
      ColourCoded coded = ToColourCoded(Item(slot), art.rows);
      if (!coded.problems.empty()) {
        Check(slot, std::move(coded.problems));
        return {};
      }
      screen = std::move(coded.text);
    }
    // All three forms end as colour-coded text and meet the same check. A screen with problems is
    // still returned.
    Check(slot, CheckLogoScreen(Item(slot), screen));
    return screen;
  }

  std::vector<std::uint8_t> Song(Slot slot, const std::vector<std::uint8_t>* ours) {
    const PackFile* file = File(slot);
    Origin(slot, "");
    if (!file) return ours ? *ours : Missing(slot);
    // The song is taken byte for byte, whatever the check finds.
    Check(slot, CheckSong(Item(slot), file->bytes));
    return file->bytes;
  }

  const ShowItems* ours_;
  const PngDecoding& png_;
  const PackFile* files_[static_cast<std::size_t>(Slot::kCount)] = {};
  PackItems result_;
};

}  // namespace

PackItems ReadPackItems(const PackFiles& pack, const ShowItems* ours, const PngDecoding& png) {
  return Reading(pack, ours, png).Run();
}

// LOGO_SCREEN_A.ANS becomes logos/LOGO_SCREEN_A.ANS: the capitals are kept, since SlotOf lowers
// them itself. A name that already has a folder matches no item here and comes back unchanged.
std::string PackNameOf(std::string_view file_name) {
  const std::string lower = Lower(file_name);
  for (const ItemName& item : kItems) {
    const std::string_view stem(item.stem);
    const std::string_view base = stem.substr(stem.find('/') + 1);
    for (std::string_view ending : item.endings) {
      if (lower == std::string(base) + std::string(ending)) {
        return std::string(stem.substr(0, stem.find('/') + 1)) + std::string(file_name);
      }
    }
  }
  return std::string(file_name);
}

}  // namespace resources

// Checks every built-in item of the show and writes the C++ source that holds
// them as constants. Each item's file is taken from the first content folder
// that has it, so a folder of one's own content needs to hold only what it
// replaces. Any broken rule stops the build with a message naming the file,
// the item, the position and the rule.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "resources/checks.h"
#include "resources/embed/generated_source.h"
#include "resources/embed/palette_source.h"
#include "resources/embed/png_source.h"
#include "resources/embed/text_source.h"

namespace {

using resources::Problem;

constexpr std::size_t kProblemsShownPerItem = 10;

class Embedder {
 public:
  explicit Embedder(std::vector<std::filesystem::path> folders) : folders_(std::move(folders)) {}

  // Reads a file whole; on failure reports it and returns nothing.
  std::vector<std::uint8_t> Read(const std::string& name) {
    std::ifstream file(Path(name), std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                    std::istreambuf_iterator<char>());
    if (!file.good() && !file.eof()) {
      std::fprintf(stderr, "%s: cannot read the file\n", Path(name).c_str());
      ++failures_;
    }
    return bytes;
  }

  // Prints what is wrong with the item from this file, at most a handful.
  void Report(const std::string& name, const std::vector<Problem>& problems) {
    for (std::size_t i = 0; i < problems.size() && i < kProblemsShownPerItem; ++i) {
      std::fprintf(stderr, "%s: %s\n", Path(name).c_str(), Describe(problems[i]).c_str());
    }
    if (problems.size() > kProblemsShownPerItem) {
      std::fprintf(stderr, "%s: ... and %zu more problems\n", Path(name).c_str(),
                   problems.size() - kProblemsShownPerItem);
    }
    failures_ += problems.size();
  }

  std::vector<std::uint8_t> Text(const std::string& name, const char* item) {
    const std::vector<std::uint8_t> file = Read(name);
    resources::DecodedText text = resources::DecodeTextSource(
        item, std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
    Report(name, text.problems);
    return text.bytes;
  }

  bool failed() const { return failures_ != 0; }

 private:
  // Where the item's file is: in the first folder that has it.
  std::string Path(const std::string& name) const {
    for (const std::filesystem::path& folder : folders_) {
      if (std::filesystem::exists(folder / name)) return (folder / name).string();
    }
    return (folders_.back() / name).string();
  }

  std::vector<std::filesystem::path> folders_;
  std::size_t failures_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: embed_resources OUTPUT.cpp CONTENT_DIR...\n");
    return 2;
  }
  Embedder embed(std::vector<std::filesystem::path>(argv + 2, argv + argc));
  resources::ShowItems items;

  for (int i = 0; i < 3; ++i) {
    const std::string name = "texts/scroll_message_" + std::to_string(i + 1) + ".txt";
    const std::string item = "ScrollMessages[" + std::to_string(i + 1) + "]";
    items.messages[i] = embed.Text(name, item.c_str());
    embed.Report(name, resources::CheckScrollMessage(item, items.messages[i]));
  }
  items.credit_line = embed.Text("texts/credit_line.txt", "CreditLine");
  embed.Report("texts/credit_line.txt",
               resources::CheckCreditsLine("CreditLine", items.credit_line));
  items.title_line = embed.Text("texts/title_line.txt", "TitleLine");
  embed.Report("texts/title_line.txt", resources::CheckCreditsLine("TitleLine", items.title_line));

  const std::vector<std::uint8_t> palette_file = embed.Read("scene/scene_palette.txt");
  resources::DecodedPalette palette = resources::DecodePaletteSource(
      std::string_view(reinterpret_cast<const char*>(palette_file.data()), palette_file.size()));
  embed.Report("scene/scene_palette.txt", palette.problems);
  embed.Report("scene/scene_palette.txt", resources::CheckScenePaletteTable(palette.records));
  items.palette = palette.records;

  resources::DecodedPicture picture =
      resources::DecodeIndexedPng(embed.Read("scene/scene_picture.png"));
  embed.Report("scene/scene_picture.png", picture.problems);
  if (picture.problems.empty()) {
    embed.Report("scene/scene_picture.png",
                 resources::CheckScenePicture(picture.width, picture.height, picture.pixels,
                                              palette.records));
  }
  items.picture = picture.pixels;

  items.logo_a = embed.Read("logos/logo_screen_a.cct");
  embed.Report("logos/logo_screen_a.cct", resources::CheckLogoScreen("LogoScreenA", items.logo_a));
  items.logo_b = embed.Read("logos/logo_screen_b.cct");
  embed.Report("logos/logo_screen_b.cct", resources::CheckLogoScreen("LogoScreenB", items.logo_b));

  items.song_one = embed.Read("songs/song_one.hsc");
  embed.Report("songs/song_one.hsc", resources::CheckSong("SongOne", items.song_one));
  items.song_two = embed.Read("songs/song_two.hsc");
  embed.Report("songs/song_two.hsc", resources::CheckSong("SongTwo", items.song_two));

  if (embed.failed()) {
    std::fprintf(stderr, "embed_resources: the built-in items above break their rules\n");
    return 1;
  }
  // Written next to the target and renamed, so a broken run never leaves a
  // half-written source behind for the next build to pick up.
  const std::filesystem::path output = argv[1];
  const std::filesystem::path partial = output.string() + ".partial";
  {
    std::ofstream file(partial, std::ios::binary);
    const std::string source = resources::GeneratedSource(items);
    file.write(source.data(), static_cast<std::streamsize>(source.size()));
    if (!file) {
      std::fprintf(stderr, "%s: cannot write the file\n", partial.string().c_str());
      return 1;
    }
  }
  std::filesystem::rename(partial, output);
  return 0;
}

// Checks every item of the show and writes the C++ source that holds them as
// constants: ours from resources/, each of them replaced by a content pack's
// (a folder or a .zip) when one is given and holds it. The pack is read,
// converted and checked by the same code as the program's --content. Any
// broken rule stops the build with a line naming the file, the item, the
// position and the rule. A depfile tells the build every file and folder
// looked at, so that a file added to or removed from a folder is noticed.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "resources/embed/generated_source.h"
#include "resources/pack/pack.h"
#include "resources/pack/pack_report.h"

namespace {

namespace fs = std::filesystem;

std::string Escaped(const fs::path& path) {
  std::string out;
  for (char c : fs::absolute(path).generic_string()) {
    if (c == ' ' || c == '#' || c == '$' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// The pack itself, and for a folder every folder and file in it.
void ListInputs(const fs::path& pack, std::vector<fs::path>& inputs) {
  inputs.push_back(pack);
  std::error_code error;
  if (!fs::is_directory(pack, error)) return;
  for (fs::recursive_directory_iterator walk(pack, error), end; !error && walk != end;
       walk.increment(error)) {
    inputs.push_back(walk->path());
  }
}

bool WriteAtomically(const fs::path& path, const std::string& text) {
  // Written next to the target and renamed, so a broken run never leaves a
  // half-written file behind for the next build to pick up.
  const fs::path partial = path.string() + ".partial";
  {
    std::ofstream file(partial, std::ios::binary);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!file) {
      std::fprintf(stderr, "%s: cannot write the file\n", partial.string().c_str());
      return false;
    }
  }
  fs::rename(partial, path);
  return true;
}

// Our own items: the four item folders of resources/, which holds this code too.
resources::PackFiles OursFrom(const fs::path& folder, std::vector<fs::path>& inputs) {
  resources::PackFiles ours;
  for (const char* items : {"texts", "scene", "logos", "songs"}) {
    ListInputs(folder / items, inputs);
    resources::PackFiles part = resources::ReadPackFolder(folder / items);
    for (resources::PackFile& file : part.files) {
      // The songs' scores, the sources of the modules beside them.
      if (file.name.ends_with(".score")) continue;
      file.name = std::string(items) + "/" + file.name;
      ours.files.push_back(std::move(file));
    }
    for (resources::Problem& problem : part.problems) {
      problem.file = std::string(items) + "/" + problem.file;
      ours.problems.push_back(std::move(problem));
    }
  }
  return ours;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc > 5) {
    std::fprintf(stderr, "usage: embed_resources OUTPUT.cpp DEPFILE OURS_DIR [PACK]\n");
    return 2;
  }
  const fs::path output = argv[1], depfile = argv[2], ours_dir = argv[3];
  std::vector<fs::path> inputs;
  resources::PackItems ours = resources::ReadPackItems(OursFrom(ours_dir, inputs), nullptr);
  std::string problems = resources::ProblemLines(ours_dir.string(), ours.problems);
  resources::PackItems chosen;
  if (argc == 5 && problems.empty()) {
    const fs::path pack = argv[4];
    ListInputs(pack, inputs);
    chosen = resources::ReadPackItems(resources::ReadPack(pack), &ours.items);
    problems = resources::ProblemLines(pack.string(), chosen.problems);
  } else {
    chosen = std::move(ours);
  }

  std::string dependencies = Escaped(output) + ":";
  for (const fs::path& input : inputs) dependencies += " \\\n  " + Escaped(input);
  if (!WriteAtomically(depfile, dependencies + "\n")) return 1;
  if (!problems.empty()) {
    std::fputs(problems.c_str(), stderr);
    std::fprintf(stderr, "embed_resources: the items above break their rules\n");
    return 1;
  }
  return WriteAtomically(output, resources::GeneratedSource(chosen.items)) ? 0 : 1;
}

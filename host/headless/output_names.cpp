/*
 * Resolves each output path to the file that writing it would replace, so that places are compared
 * rather than spellings, and reports the first clash as one line of text. The single files are
 * compared with each other, then with the picture directory, which is last searched for earlier
 * frames.
 */
#include "host/headless/output_names.h"

#include <filesystem>
#include <vector>

#include "host/outputs/atomic_file.h"
#include "host/outputs/png_sequence.h"

namespace host {
namespace {

namespace fs = std::filesystem;

struct Output {
  const char* option;
  std::string path;
  fs::path file;  // what writing it replaces, with every link and ".." resolved
};

// Also works for an output not made yet: weakly_canonical resolves links in the part of the path
// that exists and tidies the rest by name. If it fails, links stay unresolved.
fs::path FileOf(const std::string& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(AtomicFile::Target(path), ec);
  fs::path resolved = fs::weakly_canonical(absolute, ec);
  if (ec) resolved = absolute.lexically_normal();
  // "dir/" is "dir".
  return resolved.has_filename() ? resolved : resolved.parent_path();
}

// Files not on disk can match by name alone, as equivalent needs existing ones.
bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  // Hard links have different names.
  return a == b || (fs::exists(a, ec) && fs::exists(b, ec) && fs::equivalent(a, b, ec));
}

std::string Named(const Output& output) {
  return output.option + std::string(" '") + output.path + "'";
}

}  // namespace

Result<> CheckOutputsApart(const Options& options) {
  std::vector<Output> files;
  for (auto [option, path] :
       {std::pair{"--wav", &options.wav_path}, std::pair{"--video", &options.video_path},
        std::pair{"--dro", &options.dro_path}}) {
    if (!path->empty()) files.push_back({option, *path, FileOf(*path)});
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    for (std::size_t j = i + 1; j < files.size(); ++j) {
      if (SameFile(files[i].file, files[j].file)) {
        return Failure{Named(files[i]) + " and " + Named(files[j]) + " are the same file"};
      }
    }
  }
  if (options.png_dir.empty()) return {};
  const Output frames{"--png", options.png_dir, FileOf(options.png_dir)};
  for (const Output& file : files) {
    if (SameFile(file.file, frames.file)) {
      return Failure{Named(frames) + " and " + Named(file) + " name the same place"};
    }
    // Just a file directly in the directory can collide with a frame; in a subdirectory it has
    // another parent.
    if (SameFile(file.file.parent_path(), frames.file) &&
        PngSequence::IsFrameName(file.file.filename().string())) {
      return Failure{Named(file) + " is a frame that " + Named(frames) + " writes"};
    }
  }
  // With --overwrite there is no search, so earlier frames are no failure.
  const std::string earlier = options.overwrite ? "" : PngSequence::FirstFrameIn(options.png_dir);
  if (!earlier.empty()) {
    return Failure{Named(frames) + " already holds frames of a run (" + earlier +
                   "); --overwrite removes them first"};
  }
  return {};
}

}  // namespace host

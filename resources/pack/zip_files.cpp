#include <zip.h>

#include <algorithm>
#include <memory>

#include "resources/pack/pack_files.h"

namespace resources {
namespace {

Problem PackProblem(std::string file, std::string rule) {
  return {"", "", std::move(rule), std::move(file)};
}

struct CloseArchive {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct CloseEntry {
  void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};

// A zip made of a folder holds the folder's name before every other; such a
// top folder is not part of the items' names.
void DropCommonTopFolder(std::vector<PackFile>& files) {
  if (files.empty()) return;
  const std::size_t slash = files[0].name.find('/');
  if (slash == std::string::npos) return;
  const std::string top = files[0].name.substr(0, slash + 1);
  for (const char* folder : {"texts/", "scene/", "logos/", "songs/"}) {
    if (top == folder) return;
  }
  for (const PackFile& file : files) {
    if (!file.name.starts_with(top)) return;
  }
  for (PackFile& file : files) file.name.erase(0, top.size());
}

}  // namespace

PackFiles ReadPackZip(Bytes zip) {
  PackFiles pack;
  if (zip.empty()) {
    pack.problems.push_back(PackProblem("", "the file is empty, not a zip file"));
    return pack;
  }
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(zip.data(), zip.size(), 0, &error);
  std::unique_ptr<zip_t, CloseArchive> archive(
      source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr);
  if (!archive) {
    pack.problems.push_back(PackProblem(
        "", std::string("not a zip file, or a damaged one: ") + zip_error_strerror(&error)));
    zip_source_free(source);
    zip_error_fini(&error);
    return pack;
  }
  zip_error_fini(&error);

  const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
  std::size_t total = 0;
  for (zip_int64_t i = 0; i < entries; ++i) {
    zip_stat_t stat;
    if (zip_stat_index(archive.get(), i, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME)) {
      pack.problems.push_back(PackProblem("entry " + std::to_string(i + 1), "cannot be read"));
      continue;
    }
    std::string raw = stat.name;
    if (raw.ends_with('/')) continue;  // a folder of its own
    const std::string name = SafeName(raw);
    if (name.empty()) {
      pack.problems.push_back(PackProblem(raw, "the name leads outside the pack"));
      continue;
    }
    if (pack.files.size() == kMostPackFiles) {
      pack.problems.push_back(
          PackProblem(name, "more than " + std::to_string(kMostPackFiles) + " files in the pack"));
      break;
    }
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE) {
      pack.problems.push_back(PackProblem(name, "the entry is encrypted"));
      continue;
    }
    // The size the entry claims bounds what is read; the data itself is
    // read no further than one byte past it, to catch a claim that lies.
    if (!(stat.valid & ZIP_STAT_SIZE) || stat.size > kMostFileBytes ||
        total + stat.size > kMostPackBytes) {
      pack.problems.push_back(
          PackProblem(name, "larger than a pack's files may be (1 MiB each, 4 MiB in all)"));
      continue;
    }
    std::unique_ptr<zip_file_t, CloseEntry> entry(zip_fopen_index(archive.get(), i, 0));
    PackFile file{name, std::vector<std::uint8_t>(stat.size + 1)};
    const zip_int64_t read =
        entry ? zip_fread(entry.get(), file.bytes.data(), file.bytes.size()) : -1;
    if (read != static_cast<zip_int64_t>(stat.size)) {
      const char* why = entry ? zip_file_strerror(entry.get()) : zip_strerror(archive.get());
      pack.problems.push_back(PackProblem(name, std::string("the entry is damaged: ") + why));
      continue;
    }
    file.bytes.pop_back();
    total += stat.size;
    pack.files.push_back(std::move(file));
  }
  DropCommonTopFolder(pack.files);
  std::sort(pack.files.begin(), pack.files.end(),
            [](const PackFile& a, const PackFile& b) { return a.name < b.name; });
  return pack;
}

}  // namespace resources

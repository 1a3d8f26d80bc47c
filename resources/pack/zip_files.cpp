/*
 * Opens a zip held in memory and passes its entries in directory order to a PackGathering, which
 * decides what is read. Each admitted entry ends in Take or Damaged, and each way out returns what
 * Finish makes of it all.
 */
#include <zip.h>

#include <memory>

#include "resources/pack/pack_gathering.h"

namespace resources {
namespace {

// Discarding closes the archive without writing anything back.
struct CloseArchive {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct CloseEntry {
  void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};

}  // namespace

PackFiles ReadPackZip(Bytes zip) {
  PackGathering gathering;
  if (!gathering.Begin(zip.size())) return gathering.Finish();
  zip_error_t error;
  zip_error_init(&error);
  // The 0 leaves the buffer with the caller: libzip reads it in place and does not free it, so it
  // must outlive the archive.
  zip_source_t* source = zip_source_buffer_create(zip.data(), zip.size(), 0, &error);
  std::unique_ptr<zip_t, CloseArchive> archive(
      source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr);
  if (!archive) {
    gathering.NotAZip(zip_error_strerror(&error));
    // An archive that opened owns its source; after a failed open it is still ours to free. The
    // error is released last, since its text has just been used.
    zip_source_free(source);
    zip_error_fini(&error);
    return gathering.Finish();
  }
  zip_error_fini(&error);

  const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
  for (zip_int64_t i = 0; i < entries && !gathering.Full(); ++i) {
    zip_stat_t stat;
    if (zip_stat_index(archive.get(), i, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME)) {
      gathering.Refuse("entry " + std::to_string(i + 1), "cannot be read");
      continue;
    }
    const bool encrypted =
        (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
    const std::optional<std::size_t> most = gathering.Admit(
        stat.name,
        stat.valid & ZIP_STAT_SIZE ? std::optional<std::uint64_t>(stat.size) : std::nullopt,
        encrypted);
    if (!most) continue;
    std::unique_ptr<zip_file_t, CloseEntry> entry(zip_fopen_index(archive.get(), i, 0));
    std::vector<std::uint8_t> bytes(*most);
    const zip_int64_t read = entry ? zip_fread(entry.get(), bytes.data(), bytes.size()) : -1;
    // The buffer is one byte longer than the claim. An entry claiming 100 bytes but holding more
    // fills 101 and fails here, as do a short entry and a read error (-1). The spare byte is
    // dropped below.
    if (read != static_cast<zip_int64_t>(stat.size)) {
      gathering.Damaged(entry ? zip_file_strerror(entry.get()) : zip_strerror(archive.get()));
      continue;
    }
    bytes.pop_back();
    gathering.Take(std::move(bytes));
  }
  return gathering.Finish();
}

}  // namespace resources

/*
 * Cuts the file from its end: first the record, then the comments, whose length only the record
 * tells. A file without the marks comes back whole.
 */
#include "resources/pack/sauce.h"

#include <algorithm>
#include <string_view>

namespace resources {
namespace {

constexpr std::size_t kRecordBytes = 128;
constexpr std::size_t kCommentCountAt = 104;
constexpr std::size_t kCommentLineBytes = 64;

bool StartsWith(Bytes bytes, std::string_view text) {
  return bytes.size() >= text.size() && std::equal(text.begin(), text.end(), bytes.begin());
}

}  // namespace

Bytes WithoutSauce(Bytes file) {
  if (file.size() < kRecordBytes) return file;
  const Bytes record = file.last(kRecordBytes);
  if (!StartsWith(record, "SAUCE00")) return file;
  Bytes art = file.first(file.size() - kRecordBytes);
  // Five bytes of "COMNT" and 64 for each comment line, so 3 lines take 197 bytes; a count that
  // does not fit the file removes nothing.
  const std::size_t block = 5 + kCommentLineBytes * record[kCommentCountAt];
  if (record[kCommentCountAt] != 0 && art.size() >= block && StartsWith(art.last(block), "COMNT")) {
    art = art.first(art.size() - block);
  }
  return art;
}

}  // namespace resources

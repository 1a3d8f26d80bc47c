/*
 * Returns an option's value as it stands, or for "@FILE" the bytes of that file, up to 1 MiB.
 */
#include "host/key_script_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace host {
namespace {

// A script is a few lines; a bigger file is surely the wrong one.
constexpr std::size_t kLongestFile = 1 << 20;

}  // namespace

Result<std::string> ReadKeyScript(const std::string& value) {
  if (!value.starts_with("@")) return value;
  const std::string path = value.substr(1);
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return Failure{path + ": cannot read the key script: " + std::strerror(errno)};
  // One byte over the limit is asked for, so a file that is too large shows as a full buffer.
  std::string script(kLongestFile + 1, '\0');
  errno = 0;
  script.resize(std::fread(script.data(), 1, script.size(), file));
  const bool failed = std::ferror(file);
  // Kept before fclose, which may change errno.
  const int reason = errno;
  std::fclose(file);
  if (failed) return Failure{path + ": cannot read the key script: " + std::strerror(reason)};
  if (script.size() > kLongestFile) {
    return Failure{path + ": cannot read the key script: it is larger than 1 MiB"};
  }
  return script;
}

}  // namespace host

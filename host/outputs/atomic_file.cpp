#include "host/outputs/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace host {
namespace {

// Unique to this process and this file, so that neither another run nor
// another output of this one writes the same temporary file.
std::string TemporaryName(const std::string& path) {
  static std::atomic<unsigned> made{0};
  return path + ".part-" + std::to_string(getpid()) + "-" + std::to_string(++made);
}

}  // namespace

std::string AtomicFile::Target(const std::string& path) {
  std::filesystem::path at = path;
  // As many links as the system follows in a path.
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(at, ec)) break;
    const std::filesystem::path to = std::filesystem::read_symlink(at, ec);
    if (ec) break;
    at = to.is_absolute() ? to : at.parent_path() / to;
  }
  return at.string();
}

Result<std::unique_ptr<AtomicFile>> AtomicFile::Create(const std::string& path) {
  // A device or a pipe would be replaced by the rename, the node itself lost.
  struct stat target {};
  if (stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode)) {
    return Failure{path + ": cannot write there: not a regular file"};
  }
  std::string target_path = Target(path);
  std::string temporary = TemporaryName(target_path);
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return Failure{path + ": cannot write there: " + std::strerror(errno)};
  std::FILE* file = fdopen(fd, "wb");
  if (!file) {
    Failure failure{path + ": cannot write there: " + std::strerror(errno)};
    close(fd);
    unlink(temporary.c_str());
    return failure;
  }
  return std::unique_ptr<AtomicFile>(
      new AtomicFile(path, std::move(target_path), std::move(temporary), file));
}

AtomicFile::AtomicFile(std::string path, std::string target, std::string temporary, std::FILE* file)
    : path_(std::move(path)),
      target_(std::move(target)),
      temporary_(std::move(temporary)),
      file_(file) {}

AtomicFile::~AtomicFile() {
  if (file_) std::fclose(file_);
  if (!committed_) unlink(temporary_.c_str());
}

void AtomicFile::Fail(const std::string& reason) {
  if (error_.empty()) error_ = path_ + ": " + reason;
}

void AtomicFile::FailWithErrno(const char* what) {
  Fail(std::string(what) + ": " + std::strerror(errno));
}

void AtomicFile::Write(std::span<const std::uint8_t> bytes) {
  if (failed() || !file_) return;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
    FailWithErrno("cannot write");
  }
}

void AtomicFile::WriteAt(long offset, std::span<const std::uint8_t> bytes) {
  if (failed() || !file_) return;
  if (std::fseek(file_, offset, SEEK_SET) != 0) {
    FailWithErrno("cannot write");
    return;
  }
  Write(bytes);
}

Result<> AtomicFile::Commit() {
  // No fsync: a frame sequence would wait for the disk thousands of times, and
  // what is promised is for runs that fail or stop, not for the system.
  if (file_ && !failed() && std::fflush(file_) != 0) FailWithErrno("cannot write");
  if (file_ && std::fclose(file_) != 0) FailWithErrno("cannot write");
  file_ = nullptr;
  if (!failed() && !committed_ && std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    FailWithErrno("cannot put the file in place");
  }
  if (!failed()) committed_ = true;
  if (!failed()) return {};
  unlink(temporary_.c_str());
  return Failure{error_};
}

}  // namespace host

#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

#include "host/shared/result.h"

namespace host {

// A file that appears under its name only once it is complete: it is written
// under a temporary name beside it and renamed into place, or removed, so a
// failed or stopped run leaves neither a partial file nor a damaged old one.
//
// A path that is a symbolic link is followed: the file it points to is
// replaced, and the link stays.
//
// Every failure is kept as one message, "PATH: REASON", the first one only.
class AtomicFile {
 public:
  // Creates the temporary file; fails with "PATH: cannot write there: REASON"
  // if it cannot be made.
  static Result<std::unique_ptr<AtomicFile>> Create(const std::string& path);
  // The file that writing `path` replaces: where its chain of symbolic links
  // ends, which may not exist yet; `path` itself if it is no link.
  static std::string Target(const std::string& path);
  // Removes the temporary file unless it was put in place.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // The name the file has until it is put in place, for a program that
  // writes it itself.
  const std::string& temporary() const { return temporary_; }

  // Appends bytes, or writes them over the file from `offset`. After a
  // failure nothing more is written.
  void Write(std::span<const std::uint8_t> bytes);
  void WriteAt(long offset, std::span<const std::uint8_t> bytes);
  // Fails the file for a reason of the writer's own.
  void Fail(const std::string& reason);
  bool failed() const { return !error_.empty(); }

  // Writes the rest out, closes the file and puts it in place; the failure,
  // if there was one, after which the temporary file is gone.
  Result<> Commit();

 private:
  AtomicFile(std::string path, std::string target, std::string temporary, std::FILE* file);
  void FailWithErrno(const char* what);

  std::string path_, target_, temporary_;
  std::FILE* file_;
  bool committed_ = false;
  std::string error_;
};

}  // namespace host

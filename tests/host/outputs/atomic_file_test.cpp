/*
 * Drives host::AtomicFile through its life (create, write, then commit, fail or drop) and looks at
 * what is left on disk. The fixture gives each test an empty directory of its own, so a listing
 * shows a leftover temporary file as an extra name. Contents are read back through the target's
 * path, and failures are compared as whole messages. Writing calls are not checked one by one:
 * their failure is expected from Commit.
 */
#include "host/outputs/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The span views the text without copying it, so the text must outlive the call it is passed to.
std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A file that cannot be opened reads as empty, the same as an empty one.
std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The failure a commit tells, empty for none.
std::string Why(const host::Result<>& committed) {
  return committed ? "" : committed.error();
}

// What a directory holds, by name.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
  // A directory is listed in no set order, so the names are sorted to be compared.
  std::sort(names.begin(), names.end());
  return names;
}

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time apart. The directory
    // is cleared first, in case an earlier process with the same id left one behind.
    dir_ = fs::temp_directory_path() /
           ("atomic_file_test_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

// However a writer ends, the target holds either the old file or the whole
// new one, nothing else is left, and a failure names the target.
TEST_F(AtomicFileTest, TheTargetIsTheOldFileOrTheWholeNewOne) {
  struct Case {
    const char* name;
    std::function<std::string(host::AtomicFile&)> write;  // the failure it ends with
    std::string expected_error;                           // after "PATH: "
    std::string expected_content;
  };
  const std::vector<Case> cases = {
      {"written and put in place",
       [](host::AtomicFile& f) {
         f.Write(Bytes("new "));
         // Writes follow one another: "new " and "file" make "new file".
         f.Write(Bytes("file"));
         return Why(f.Commit());
       },
       "", "new file"},
      {"a header written over at the end",
       [](host::AtomicFile& f) {
         f.Write(Bytes("?? body"));
         f.WriteAt(0, Bytes("HD"));
         return Why(f.Commit());
       },
       "", "HD body"},
      {"failed by the writer",
       [](host::AtomicFile& f) {
         f.Write(Bytes("half"));
         // The first reason is the one kept. Neither the later write nor the second Fail changes
         // it, and Commit tells it and leaves the old file.
         f.Fail("the run is too long");
         f.Write(Bytes(" more"));
         f.Fail("a second reason");
         return Why(f.Commit());
       },
       "the run is too long", "old file"},
      {"dropped without being put in place",
       [](host::AtomicFile& f) {
         f.Write(Bytes("half"));
         // Commit is not called, so there is no failure to tell; the file is dropped when its
         // owner goes out of scope in the loop below.
         return std::string();
       },
       "", "old file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path target = dir_ / "out.wav";
    // The stream is a temporary, closed at the end of this statement, so the old content is on
    // disk before the writer is created.
    std::ofstream(target) << "old file";
    std::string failure;
    {
      // The block ends the writer's life before the checks. For the dropped case it is this end
      // that must clear the temporary file away.
      auto file = host::AtomicFile::Create(target);
      ASSERT_TRUE(file) << file.error();
      // The first star opens the Result, the second the pointer it holds.
      failure = c.write(**file);
    }
    EXPECT_EQ(failure, c.expected_error.empty() ? "" : target.string() + ": " + c.expected_error);
    EXPECT_EQ(Read(target), c.expected_content);
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"out.wav"});
  }
}

TEST_F(AtomicFileTest, UntilPutInPlaceTheFileHasATemporaryNameOfItsOwnBesideTheTarget) {
  const fs::path target = dir_ / "000001.png";
  auto first = host::AtomicFile::Create(target);
  auto second = host::AtomicFile::Create(target);
  ASSERT_TRUE(first && second);
  EXPECT_FALSE(fs::exists(target));
  EXPECT_NE((*first)->temporary(), (*second)->temporary());
  for (const auto* file : {first->get(), second->get()}) {
    EXPECT_EQ(fs::path(file->temporary()).parent_path(), dir_);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(file->temporary().rfind(target.string() + ".part", 0), 0u) << file->temporary();
    EXPECT_TRUE(fs::exists(file->temporary()));
  }
  // Dropping one writer must not disturb the other on the same target: the first still commits,
  // and its file alone remains.
  second->reset();
  EXPECT_EQ(Why((*first)->Commit()), "");
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"000001.png"});
}

// Each failure of the system is told as "PATH: WHAT: REASON" and leaves nothing.
TEST_F(AtomicFileTest, TheSystemsFailuresNameTheTargetAndTheReason) {
  const auto missing = host::AtomicFile::Create(dir_ / "no_dir" / "out.dro");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), (dir_ / "no_dir" / "out.dro").string() +
                                 ": cannot write there: No such file or directory");

  // A device or a pipe is never replaced by a regular file.
  const fs::path pipe = dir_ / "out.wav";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const auto device = host::AtomicFile::Create(pipe);
  ASSERT_FALSE(device);
  EXPECT_EQ(device.error(), pipe.string() + ": cannot write there: not a regular file");
  EXPECT_TRUE(fs::is_fifo(pipe));
  // The pipe is removed so that the listings below hold out.mp4 alone.
  fs::remove(pipe);

  // A directory in the way is found only when the file is put in place.
  const fs::path in_the_way = dir_ / "out.mp4";
  fs::create_directories(in_the_way / "inside");
  auto file = host::AtomicFile::Create(in_the_way);
  ASSERT_TRUE(file) << file.error();
  (*file)->Write(Bytes("video"));
  EXPECT_EQ(Why((*file)->Commit()),
            in_the_way.string() + ": cannot put the file in place: Is a directory");
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"out.mp4"});

  // Past a file-size limit the write fails with EFBIG (the signal ignored, as
  // the headless run does).
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // Only the soft limit is lowered. The hard one stays, so the process may raise it again.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const fs::path big = dir_ / "big.wav";
  file = host::AtomicFile::Create(big);
  ASSERT_TRUE(file) << file.error();
  const std::string lots(100000, 'x');
  (*file)->Write(Bytes(lots));
  const std::string failure = Why((*file)->Commit());
  // The limit is put back before anything is checked, so that neither the report of a failure nor
  // later tests write under it.
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(failure, big.string() + ": cannot write: File too large");
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"out.mp4"});
}

}  // namespace

// The order in which the atomic writer makes a file's new content durable:
// the temporary file is fsynced before the rename makes it visible under
// the file's name, and the folder after it. fsync and rename are
// interposed in this test program: they record what they were called on
// while a test listens, and always do the real call.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/core/atomic_file.h"
#include "tests/support/identity_temp_dir.h"

namespace {

struct FileCall {
  enum Kind { Fsync, Rename } kind;
  dev_t device;
  ino_t inode;     // the file fsynced, or the one the rename moves
  std::string to;  // a rename's new name
};

std::mutex callsMutex;
std::optional<std::vector<FileCall>> calls;  // recorded while set

void record(const FileCall& call) {
  std::lock_guard lock(callsMutex);
  if (calls) calls->push_back(call);
}

template <class Function>
Function* next(const char* name) {
  return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int fd) {
  struct stat info {};
  if (fstat(fd, &info) == 0) record({FileCall::Fsync, info.st_dev, info.st_ino, {}});
  static auto* real = next<int(int)>("fsync");
  return real(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
  struct stat info {};
  if (lstat(from, &info) == 0) record({FileCall::Rename, info.st_dev, info.st_ino, to});
  static auto* real = next<int(const char*, const char*)>("rename");
  return real(from, to);
}

namespace {

std::vector<FileCall> recordedDuring(const std::function<void()>& work) {
  {
    std::lock_guard lock(callsMutex);
    calls.emplace();
  }
  work();
  std::lock_guard lock(callsMutex);
  std::vector<FileCall> done = std::move(*calls);
  calls.reset();
  return done;
}

TEST(AtomicWriteOrder, TheNewContentIsOnDiskBeforeTheRenameShowsIt) {
  identity_test::TempDir dir;
  const std::string path = dir.file("p.json");
  for (const bool exists : {false, true}) {
    SCOPED_TRACE(exists ? "replacing a file" : "a new file");
    const std::vector<FileCall> done =
        recordedDuring([&] { host::writeFileAtomically(path, exists ? "new" : "first"); });
    EXPECT_EQ(identity_test::readFile(path), exists ? "new" : "first");

    struct stat target {};
    struct stat folder {};
    ASSERT_EQ(stat(path.c_str(), &target), 0);
    ASSERT_EQ(stat(dir.path().c_str(), &folder), 0);
    const auto is = [](const FileCall& call, FileCall::Kind kind, const struct stat& file) {
      return call.kind == kind && call.device == file.st_dev && call.inode == file.st_ino;
    };
    size_t renamed = done.size();
    for (size_t i = 0; i < done.size(); ++i) {
      if (is(done[i], FileCall::Rename, target) && done[i].to == path) renamed = i;
    }
    ASSERT_LT(renamed, done.size()) << "no rename onto the file";
    bool syncedBefore = false;
    bool folderSyncedAfter = false;
    for (size_t i = 0; i < done.size(); ++i) {
      syncedBefore = syncedBefore || (i < renamed && is(done[i], FileCall::Fsync, target));
      folderSyncedAfter =
          folderSyncedAfter || (i > renamed && is(done[i], FileCall::Fsync, folder));
    }
    EXPECT_TRUE(syncedBefore) << "the content was not fsynced before the rename";
    EXPECT_TRUE(folderSyncedAfter) << "the folder was not fsynced after the rename";
  }
}

}  // namespace

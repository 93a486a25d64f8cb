#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <vector>

#include "host/core/atomic_file.h"
#include "host/core/errors.h"

namespace host {

namespace {

std::string reason() {
  return std::strerror(errno);
}

// Closes a descriptor on every way out.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string fileNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

mode_t currentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

void writeAll(int fd, const std::string& content) {
  size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error(reason());
    done += static_cast<size_t>(n);
  }
}

// The target's mode when it exists and is a regular file we may read.
std::optional<mode_t> checkedExistingTarget(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    if (errno == ENOENT) return std::nullopt;
    throw UsageError("cannot use " + path + ": " + reason());
  }
  if (!S_ISREG(info.st_mode)) throw UsageError(path + " is no regular file");
  Descriptor probe{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (probe.fd < 0) throw UsageError("cannot read " + path + ": " + reason());
  return info.st_mode & 07777;
}

// "." NAME "." and six characters: the names mkstemp gives a target's
// temporary files.
bool isTemporaryOf(const std::string& entry, const std::string& name) {
  const std::string prefix = "." + name + ".";
  return entry.size() == prefix.size() + 6 && entry.compare(0, prefix.size(), prefix) == 0;
}

// Removes the temporary files of `name` in `folder` whose writer is gone: a
// regular file of ours that nobody holds locked (a writer locks its
// temporary from its creation to its rename) and that is old enough not to
// be one a writer has just made and not yet locked. Best effort: what
// cannot be looked at is left.
void removeStaleTemporaries(const std::string& folder, const std::string& name) {
  std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(folder.c_str()), ::closedir);
  if (!directory) return;
  const int folderFd = ::dirfd(directory.get());
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = ::readdir(directory.get())) {
    const std::string entryName = entry->d_name;
    if (!isTemporaryOf(entryName, name)) continue;
    Descriptor file{::openat(folderFd, entryName.c_str(),
                             O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0) continue;
    struct stat info {};
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
        now - info.st_mtime < kStaleTemporarySeconds) {
      continue;
    }
    if (::flock(file.fd, LOCK_EX | LOCK_NB) != 0) continue;  // its writer still lives
    // The name must still be this very file when it goes.
    struct stat named {};
    if (::fstatat(folderFd, entryName.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == info.st_dev && named.st_ino == info.st_ino) {
      ::unlinkat(folderFd, entryName.c_str(), 0);
    }
  }
}

}  // namespace

std::string resolvedTarget(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  std::vector<char> resolved(PATH_MAX + 1);
  if (::realpath(path.c_str(), resolved.data()) == nullptr) {
    throw UsageError("the link " + path + " leads nowhere: " + reason());
  }
  return resolved.data();
}

std::optional<std::string> readFileIfExists(const std::string& path, std::uint64_t maxBytes) {
  // A first look by name spares opening a device at all; the check that
  // counts is the one on the opened file below.
  struct stat named {};
  if (::stat(path.c_str(), &named) != 0) {
    if (errno == ENOENT) return std::nullopt;
    throw UsageError("cannot read " + path + ": " + reason());
  }
  if (!S_ISREG(named.st_mode)) throw UsageError(path + " is no regular file");
  // O_NONBLOCK: a FIFO put in the file's place opens without a writer.
  Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
  if (file.fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    throw UsageError("cannot read " + path + ": " + reason());
  }
  struct stat opened {};
  if (::fstat(file.fd, &opened) != 0) throw UsageError("cannot read " + path + ": " + reason());
  if (!S_ISREG(opened.st_mode)) throw UsageError(path + " is no regular file");
  const auto tooBig = [&] {
    return UsageError(path + ": the file is larger than " + std::to_string(maxBytes) +
                      " bytes, the most the host reads");
  };
  if (static_cast<std::uint64_t>(opened.st_size) > maxBytes) throw tooBig();
  std::string content;
  content.reserve(static_cast<size_t>(opened.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw UsageError("cannot read " + path + ": " + reason());
    if (n == 0) break;
    // A file that grows while it is read is held to the same bound.
    if (content.size() + static_cast<size_t>(n) > maxBytes) throw tooBig();
    content.append(buffer, static_cast<size_t>(n));
  }
  return content;
}

void writeFileAtomically(const std::string& path, const std::string& content) {
  const std::string target = resolvedTarget(path);
  const std::optional<mode_t> mode = checkedExistingTarget(target);
  const std::string folder = folderOf(target);
  std::string temporary = folder + "/." + fileNameOf(target) + ".XXXXXX";
  removeStaleTemporaries(folder, fileNameOf(target));
  // mkstemp opens with O_CREAT | O_EXCL: a planted file or link is never used.
  Descriptor file{::mkostemp(temporary.data(), O_CLOEXEC)};
  if (file.fd < 0) throw std::runtime_error("cannot write beside " + target + ": " + reason());
  try {
    // Marks the temporary as alive for removeStaleTemporaries of others.
    if (::flock(file.fd, LOCK_EX | LOCK_NB) != 0) throw std::runtime_error(reason());
    const mode_t wanted = mode ? *mode : (0666 & ~currentUmask());
    if (::fchmod(file.fd, wanted) != 0) throw std::runtime_error(reason());
    writeAll(file.fd, content);
    if (::fsync(file.fd) != 0) throw std::runtime_error(reason());
    const int fd = file.fd;
    file.fd = -1;
    if (::close(fd) != 0) throw std::runtime_error(reason());
    if (::rename(temporary.c_str(), target.c_str()) != 0) throw std::runtime_error(reason());
  } catch (const std::runtime_error& e) {
    ::unlink(temporary.c_str());
    throw std::runtime_error("cannot write " + target + ": " + e.what());
  }
  // The rename itself is durable once the folder is synced.
  Descriptor directory{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (directory.fd >= 0) ::fsync(directory.fd);
}

FileLock::FileLock(const std::string& path, Mode mode) {
  const std::string target = resolvedTarget(path);
  // No lock file beside a device, a FIFO or a folder: such a path is
  // refused before anything is made.
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    throw UsageError(path + " is no regular file");
  }
  const std::string lockPath = target + ".lock";
  const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) {
    // A folder we may only read (or that is not there): a shared lock is
    // then moot, as no writer of ours can be there either.
    if (mode == Shared) return;
    throw std::runtime_error("cannot lock " + path + ": " + reason());
  }
  int result;
  do {
    result = ::flock(fd, mode == Shared ? LOCK_SH : LOCK_EX);
  } while (result != 0 && errno == EINTR);
  if (result != 0) {
    const std::string why = reason();
    ::close(fd);
    throw std::runtime_error("cannot lock " + path + ": " + why);
  }
  handle_ = fd;
}

FileLock::~FileLock() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));  // releases the lock
}

}  // namespace host

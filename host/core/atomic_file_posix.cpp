#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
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

std::optional<std::string> readFileIfExists(const std::string& path) {
  if (!checkedExistingTarget(path)) return std::nullopt;
  Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (file.fd < 0) throw UsageError("cannot read " + path + ": " + reason());
  std::string content;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw UsageError("cannot read " + path + ": " + reason());
    if (n == 0) break;
    content.append(buffer, static_cast<size_t>(n));
  }
  return content;
}

void writeFileAtomically(const std::string& path, const std::string& content) {
  const std::string target = resolvedTarget(path);
  const std::optional<mode_t> mode = checkedExistingTarget(target);
  const std::string folder = folderOf(target);
  std::string temporary = folder + "/." + fileNameOf(target) + ".XXXXXX";
  // mkstemp opens with O_CREAT | O_EXCL: a planted file or link is never used.
  Descriptor file{::mkstemp(temporary.data())};
  if (file.fd < 0) throw std::runtime_error("cannot write beside " + target + ": " + reason());
  try {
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
  const std::string lockPath = resolvedTarget(path) + ".lock";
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

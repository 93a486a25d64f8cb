// The host's one way to read and write its files (state, project, device,
// registry, parameter sets, help page), so that concurrent runs and failures
// never leave a half-written or lost file, and no path makes a read hang or
// take more memory than a file of the host's needs.
//
//   FileLock lock(path, FileLock::Exclusive);       // serialize with others
//   std::optional<std::string> old = readFileIfExists(path);
//   ... change ...
//   writeFileAtomically(path, content);
//
// Readers take a Shared lock, writers an Exclusive one for the whole
// read-change-write. The lock is a sibling file "PATH.lock" (the target
// itself is replaced by each write, so it cannot carry the lock); it is left
// in place, as removing it would race with the next locker.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace host {

// The path a write goes to: the target of a symbolic link (so that the link
// stays a link and its target is written), else the path itself.
std::string resolvedTarget(const std::string& path);

// The most a file the host reads may hold. A project, device, state file or
// parameter set is some tens of kilobytes; a bigger file is none of ours.
constexpr std::uint64_t kMaxFileBytes = std::uint64_t{4} << 20;  // 4 MiB

// The whole file, read once, or nothing when it does not exist. Throws
// UsageError (one line, naming the path) when the path is no regular file (a
// directory, a device, a FIFO: checked on the opened file, which a FIFO
// without a writer does not block), holds more than `maxBytes`, or cannot be
// read.
std::optional<std::string> readFileIfExists(const std::string& path,
                                            std::uint64_t maxBytes = kMaxFileBytes);

// Replaces the file's content all at once: a unique temporary file in the
// same folder (never a fixed name, never through a link), written, flushed,
// fsynced and renamed over the target, which keeps its permission bits (a
// new file gets 0666 less the umask). Throws UsageError when the target
// exists and is no regular file or cannot be read (it is never replaced
// then), std::runtime_error when writing fails (the target stays as it was).
// The temporary file is locked by its writer while it lives; temporaries of
// the same target left by a writer that is gone (killed, a power loss) and
// older than kStaleTemporarySeconds are removed on the way.
constexpr int kStaleTemporarySeconds = 60;
void writeFileAtomically(const std::string& path, const std::string& content);

// An advisory lock serializing the readers and writers of one file, held
// until destruction. Throws UsageError when the path exists and is no
// regular file (no lock file is made beside a device or a FIFO),
// std::runtime_error when the lock cannot be had.
class FileLock {
 public:
  enum Mode { Shared, Exclusive };
  FileLock(const std::string& path, Mode mode);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  std::intptr_t handle_ = -1;
};

}  // namespace host

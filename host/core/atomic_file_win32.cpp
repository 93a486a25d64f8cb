/*
 * Carries out the host's file access on Windows: size-bounded reads of existing disk files,
 * whole-file replacement through a uniquely named temporary moved over the target, and locks on a
 * sibling ".lock" file. A write checks the target, sweeps stale temporaries beside it, writes and
 * flushes its own, then moves it into place. Paths are used as given, since resolvedTarget returns
 * its argument unchanged.
 */
#include <windows.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "host/core/atomic_file.h"
#include "host/core/errors.h"

namespace host {

namespace {

bool isRegularFile(const std::string& path, bool& exists) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  exists = attributes != INVALID_FILE_ATTRIBUTES;
  return exists && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// True for a readable regular file, false when it is absent; a folder or a file that cannot be
// opened throws, so such a target is never replaced.
bool checkedExistingTarget(const std::string& path) {
  bool exists = false;
  if (!isRegularFile(path, exists)) {
    if (!exists) return false;
    throw UsageError(path + " is no regular file");
  }
  std::ifstream probe(path, std::ios::binary);
  if (!probe) throw UsageError("cannot read " + path);
  return true;
}

// Temporary files of the target ("PATH.<process>.<n>.tmp") whose writer is
// gone: a living writer holds its temporary open without sharing, so the
// delete fails for it; the age spares one between its close and its rename.
void removeStaleTemporaries(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  WIN32_FIND_DATAA found{};
  // Matches the names writeFileAtomically gives its temporaries, such as "state.json.4120.0.tmp"
  // for the path "state.json".
  HANDLE search = FindFirstFileA((path + ".*.tmp").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  FILETIME nowTime{};
  GetSystemTimeAsFileTime(&nowTime);
  const auto ticks = [](const FILETIME& t) {
    return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  // FILETIME counts 100-nanosecond ticks, 10,000,000 a second, so 60 seconds is 600,000,000 ticks.
  const std::uint64_t staleTicks = std::uint64_t{kStaleTemporarySeconds} * 10000000;
  do {
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
    if (ticks(nowTime) - ticks(found.ftLastWriteTime) < staleTicks) continue;
    // A delete that fails, for a temporary that a living writer still holds open without sharing,
    // is ignored and the file is kept.
    DeleteFileA((folder + found.cFileName).c_str());
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

}  // namespace

std::string resolvedTarget(const std::string& path) {
  return path;
}

std::optional<std::string> readFileIfExists(const std::string& path, std::uint64_t maxBytes) {
  if (!checkedExistingTarget(path)) return std::nullopt;
  // The check above went by name; the opened handle is tested again below, so only a disk file is
  // read.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw UsageError("cannot read " + path);
  std::unique_ptr<void, BOOL(WINAPI*)(HANDLE)> closer(file, CloseHandle);
  if (GetFileType(file) != FILE_TYPE_DISK) throw UsageError(path + " is no regular file");
  const auto tooBig = [&] {
    return UsageError(path + ": the file is larger than " + std::to_string(maxBytes) +
                      " bytes, the most the host reads");
  };
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size)) throw UsageError("cannot read " + path);
  // The reported size is checked first and every chunk again in the loop, so a file growing while
  // it is read still stops at maxBytes.
  if (static_cast<std::uint64_t>(size.QuadPart) > maxBytes) throw tooBig();
  std::string content;
  char buffer[65536];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
      throw UsageError("cannot read " + path);
    }
    if (got == 0) break;
    if (content.size() + got > maxBytes) throw tooBig();
    content.append(buffer, got);
  }
  return content;
}

void writeFileAtomically(const std::string& path, const std::string& content) {
  checkedExistingTarget(path);
  removeStaleTemporaries(path);
  // Process id plus a per-process counter keep names distinct across writers and threads;
  // CREATE_NEW fails rather than reuse an existing file.
  static std::atomic<unsigned> counter{0};
  std::ostringstream name;
  name << path << "." << GetCurrentProcessId() << "." << counter++ << ".tmp";
  const std::string temporary = name.str();
  // Share mode 0: while this handle is open, no other writer's sweep can delete the temporary.
  HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot write beside " + path);
  DWORD written = 0;
  const bool ok =
      WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
      written == content.size() && FlushFileBuffers(file);
  // Closed on success and failure alike; any failure deletes the temporary and throws before the
  // target is touched.
  CloseHandle(file);
  if (!ok || !MoveFileExA(temporary.c_str(), path.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileA(temporary.c_str());
    throw std::runtime_error("cannot write " + path);
  }
}

FileLock::FileLock(const std::string& path, Mode mode) {
  bool exists = false;
  if (!isRegularFile(path, exists) && exists) throw UsageError(path + " is no regular file");
  const std::string lockPath = path + ".lock";
  HANDLE file = CreateFileA(lockPath.c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // A lock file that cannot be opened leaves a shared lock unheld, with handle_ staying -1,
    // instead of failing.
    if (mode == Shared) return;
    throw std::runtime_error("cannot lock " + path);
  }
  OVERLAPPED whole{};
  // Both length words at their maximum lock the whole file; without a fail-immediately flag the
  // call waits until conflicting holders let go.
  if (!LockFileEx(file, mode == Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0, 0, MAXDWORD, MAXDWORD,
                  &whole)) {
    CloseHandle(file);
    throw std::runtime_error("cannot lock " + path);
  }
  handle_ = reinterpret_cast<std::intptr_t>(file);
}

FileLock::~FileLock() {
  // Closing the handle releases the lock.
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

}  // namespace host

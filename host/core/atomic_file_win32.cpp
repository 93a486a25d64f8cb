#include <windows.h>

#include <atomic>
#include <fstream>
#include <iterator>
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

}  // namespace

std::string resolvedTarget(const std::string& path) {
  return path;
}

std::optional<std::string> readFileIfExists(const std::string& path) {
  if (!checkedExistingTarget(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw UsageError("cannot read " + path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFileAtomically(const std::string& path, const std::string& content) {
  checkedExistingTarget(path);
  static std::atomic<unsigned> counter{0};
  std::ostringstream name;
  name << path << "." << GetCurrentProcessId() << "." << counter++ << ".tmp";
  const std::string temporary = name.str();
  HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot write beside " + path);
  DWORD written = 0;
  const bool ok =
      WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr) &&
      written == content.size() && FlushFileBuffers(file);
  CloseHandle(file);
  if (!ok || !MoveFileExA(temporary.c_str(), path.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileA(temporary.c_str());
    throw std::runtime_error("cannot write " + path);
  }
}

FileLock::FileLock(const std::string& path, Mode mode) {
  const std::string lockPath = path + ".lock";
  HANDLE file = CreateFileA(lockPath.c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    if (mode == Shared) return;
    throw std::runtime_error("cannot lock " + path);
  }
  OVERLAPPED whole{};
  if (!LockFileEx(file, mode == Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0, 0, MAXDWORD, MAXDWORD,
                  &whole)) {
    CloseHandle(file);
    throw std::runtime_error("cannot lock " + path);
  }
  handle_ = reinterpret_cast<std::intptr_t>(file);
}

FileLock::~FileLock() {
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

}  // namespace host

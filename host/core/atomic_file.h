// LOCAL STAND-IN (untracked) for the header the atomic writer's branch has
// not committed yet.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace host {

std::optional<std::string> readFileIfExists(const std::string& path);
void writeFileAtomically(const std::string& path, const std::string& content);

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

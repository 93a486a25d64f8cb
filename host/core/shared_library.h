// The operating system's loader of dynamic libraries, as the host needs it.
// One implementation per platform: shared_library_posix.cpp (dlopen) and
// shared_library_win32.cpp (LoadLibrary).
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace host {

class SharedLibrary {
 public:
  // Loads the library at `path`, which must exist; null with the loader's
  // reason in `reason` when it cannot be loaded.
  static std::unique_ptr<SharedLibrary> load(const std::string& path, std::string& reason);

  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;
  ~SharedLibrary();

  // The address of an exported name; null when the library has no such export.
  void* symbol(const char* name) const;

 private:
  explicit SharedLibrary(void* handle) : handle_(handle) {}
  void* handle_;
};

// The directory of the running program, or the current directory when the
// platform cannot tell.
std::filesystem::path executableDirectory();
// The path of a file of that name in that directory, as
// (executableDirectory() / fileName).string() gives it.
std::string besideExecutable(const char* fileName);

// The device module's file name on this platform.
extern const char* const kModuleFileName;

}  // namespace host

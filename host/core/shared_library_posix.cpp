#include <dlfcn.h>

#include "host/core/shared_library.h"

namespace host {

const char* const kModuleFileName = "TSRHVPB152b0102M.so";

std::unique_ptr<SharedLibrary> SharedLibrary::load(const std::string& path, std::string& reason) {
  // A relative path without a slash would make the loader search the
  // library path instead of the named file.
  const std::string absolute = std::filesystem::absolute(path).string();
  void* handle = dlopen(absolute.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* error = dlerror();
    reason = error ? error : "unknown error";
    return nullptr;
  }
  return std::unique_ptr<SharedLibrary>(new SharedLibrary(handle));
}

SharedLibrary::~SharedLibrary() {
  dlclose(handle_);
}

void* SharedLibrary::symbol(const char* name) const {
  return dlsym(handle_, name);
}

std::filesystem::path executableDirectory() {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::current_path() : self.parent_path();
}

}  // namespace host

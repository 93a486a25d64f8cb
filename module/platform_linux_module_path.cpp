// The module's own path on Linux. There are no short names here, so the
// long-name walk has nothing to do; but the loader reports the path the
// library was opened with, which may be relative, and a relative path would
// be wrong in the registry and after the host changes its directory. It is
// made absolute once, during load, while the directory is still the one the
// path was given against.
#include <dlfcn.h>

#include <filesystem>

#include "module/platform.h"

namespace module::platform {

CStrPP ownModulePath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&ownModulePath), &info) == 0 ||
      info.dli_fname == nullptr || info.dli_fname[0] == '\0') {
    return CStrPP();
  }
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(info.dli_fname, error);
  return CStrPP(error ? std::string(info.dli_fname) : absolute.lexically_normal().string());
}

}  // namespace module::platform

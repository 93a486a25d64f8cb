// The module's own path on Windows. The loader reports the path the DLL was
// loaded through, which may hold short (8.3) names; the registry and the host
// get its long form.
#include "module/platform_win32_module_path.h"

#include <windows.h>

#include <vector>

#include "module/module_path.h"
#include "module/platform.h"

// The start of this DLL's image in memory, defined by the linker; its
// address is the module's handle.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace module::platform {

namespace {

class FindFirstFileLookup final : public FileSystemLookup {
 public:
  std::optional<std::string> listedName(const std::string& path) override {
    WIN32_FIND_DATAA found{};
    const HANDLE search = FindFirstFileA(path.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return std::nullopt;
    FindClose(search);
    return std::string(found.cFileName);
  }
};

}  // namespace

CStrPP longFormOf(const CStrPP& reported) {
  FindFirstFileLookup fileSystem;
  return longPathName(reported, fileSystem);
}

CStrPP ownModulePath() {
  // Room for the longest path the loader can report: a path cut at 260
  // characters would name another file, in the registry too.
  std::vector<char> path(32768);
  const DWORD length = GetModuleFileNameA(reinterpret_cast<HMODULE>(&__ImageBase), path.data(),
                                          static_cast<DWORD>(path.size()));
  if (length == 0 || length >= path.size()) return CStrPP();
  return longFormOf(CStrPP(path.data(), static_cast<int>(length)));
}

}  // namespace module::platform

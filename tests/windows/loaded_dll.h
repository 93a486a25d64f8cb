// The module as the Windows tests load it: LoadLibrary on the DLL, released
// with FreeLibrary. The module lies beside the test program.
#pragma once

#include <windows.h>

#include <string>

#include "tests/windows/check.h"

namespace wintest {

// The directory of the running test program, without a closing backslash.
std::string programDirectory();
// The module beside the test program, as a full path in long form.
std::string moduleBesideProgram();

class LoadedDll {
 public:
  explicit LoadedDll(const std::string& path) : handle_(LoadLibraryA(path.c_str())) {
    if (handle_ == nullptr) {
      throw CheckFailed("LoadLibrary failed for " + path + ": error " +
                        std::to_string(GetLastError()));
    }
  }
  LoadedDll(const LoadedDll&) = delete;
  LoadedDll& operator=(const LoadedDll&) = delete;
  ~LoadedDll() { FreeLibrary(handle_); }

  HMODULE handle() const { return handle_; }

  // An export by name; a missing export fails the test.
  template <class Function>
  Function get(const char* name) const {
    FARPROC address = GetProcAddress(handle_, name);
    if (address == nullptr) throw CheckFailed(std::string("no export ") + name);
    return reinterpret_cast<Function>(reinterpret_cast<void*>(address));
  }

 private:
  HMODULE handle_;
};

}  // namespace wintest

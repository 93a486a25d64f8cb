/*
 * Loads the module as a shared library and resolves its five entry points into function pointers.
 * The pointers stay valid while the handle is open, until destruction. A missing file, a failed
 * load and a missing export each throw ModuleLoadError.
 */
#include "host/module_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>

namespace host {

ModuleLoader::ModuleLoader(const std::string& path) : path_(path) {
  if (!std::filesystem::exists(path)) throw ModuleLoadError("module not found: " + path);
  // A relative path without a slash would make the loader search the
  // library path instead of the named file.
  const std::string absolute = std::filesystem::absolute(path).string();
  // RTLD_NOW resolves the module's own undefined symbols at once, so a broken module fails here
  // rather than on its first call. RTLD_LOCAL keeps its symbols from resolving other libraries'
  // references.
  handle_ = dlopen(absolute.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* error = dlerror();
    throw ModuleLoadError("cannot load module " + path + ": " + (error ? error : "unknown error"));
  }
  try {
    getAttributeCalculation =
        reinterpret_cast<GetAttributeCalculationFn>(symbol("GetAttributeCalculation"));
    getInformation = reinterpret_cast<GetInformationFn>(symbol("GetInformation"));
    getAttributeCalcDataCategory =
        reinterpret_cast<GetAttributeCalcDataCategoryFn>(symbol("GetAttributeCalcDataCategory"));
    dllRegisterServer = reinterpret_cast<DllRegisterServerFn>(symbol("DllRegisterServer"));
    dllUnregisterServer = reinterpret_cast<DllUnregisterServerFn>(symbol("DllUnregisterServer"));
  } catch (...) {
    // The destructor does not run when the constructor throws, so the handle is closed here.
    dlclose(handle_);
    throw;
  }
}

ModuleLoader::~ModuleLoader() {
  if (handle_) dlclose(handle_);
}

void* ModuleLoader::symbol(const char* name) {
  void* address = dlsym(handle_, name);
  if (address == nullptr) {
    throw ModuleLoadError("module " + path_ + " lacks the export " + name);
  }
  return address;
}

std::string defaultModulePath() {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  // The module is looked for beside the running executable, or in the current directory when that
  // link cannot be read.
  const auto dir = error ? std::filesystem::current_path() : self.parent_path();
  return (dir / "TSRHVPB152b0102M.so").string();
}

}  // namespace host

/*
 * Opens a device module as a shared library and resolves its five exports into the loader's public
 * function pointers at construction, so a constructed ModuleLoader has all five set. A missing
 * file, a load failure or a missing export throws ModuleLoadError naming the path. library_ keeps
 * the library handle for the loader's lifetime.
 */
#include "host/core/module_loader.h"

#include <filesystem>

#include "host/core/shared_library.h"

namespace host {

ModuleLoader::ModuleLoader(const std::string& path) : path_(path) {
  if (!std::filesystem::exists(path)) throw ModuleLoadError("module not found: " + path);
  std::string reason;
  library_ = SharedLibrary::load(path, reason);
  if (!library_) throw ModuleLoadError("cannot load module " + path + ": " + reason);
  // Exports are looked up in this order, and the first missing one stops construction.
  getAttributeCalculation =
      reinterpret_cast<GetAttributeCalculationFn>(symbol("GetAttributeCalculation"));
  getInformation = reinterpret_cast<GetInformationFn>(symbol("GetInformation"));
  getAttributeCalcDataCategory =
      reinterpret_cast<GetAttributeCalcDataCategoryFn>(symbol("GetAttributeCalcDataCategory"));
  dllRegisterServer = reinterpret_cast<DllRegisterServerFn>(symbol("DllRegisterServer"));
  dllUnregisterServer = reinterpret_cast<DllUnregisterServerFn>(symbol("DllUnregisterServer"));
}

// Defined here, where SharedLibrary is a complete type, so the unique_ptr can destroy it.
ModuleLoader::~ModuleLoader() = default;

void* ModuleLoader::symbol(const char* name) {
  void* address = library_->symbol(name);
  if (address == nullptr) {
    throw ModuleLoadError("module " + path_ + " lacks the export " + name);
  }
  return address;
}

std::string defaultModulePath() {
  return besideExecutable(kModuleFileName);
}

}  // namespace host

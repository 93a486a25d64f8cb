// Loads a device module and looks up its five exports.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "ddsdk/module_interfaces.h"

namespace host {

class SharedLibrary;

// A module that cannot be loaded or lacks an export.
class ModuleLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ModuleLoader {
 public:
  explicit ModuleLoader(const std::string& path);
  ModuleLoader(const ModuleLoader&) = delete;
  ModuleLoader& operator=(const ModuleLoader&) = delete;
  ~ModuleLoader();

  const std::string& path() const { return path_; }
  GetAttributeCalculationFn getAttributeCalculation = nullptr;
  GetInformationFn getInformation = nullptr;
  GetAttributeCalcDataCategoryFn getAttributeCalcDataCategory = nullptr;
  DllRegisterServerFn dllRegisterServer = nullptr;
  DllUnregisterServerFn dllUnregisterServer = nullptr;

 private:
  void* symbol(const char* name);
  std::string path_;
  std::unique_ptr<SharedLibrary> library_;
};

// The module that sits beside the running ddhost binary.
std::string defaultModulePath();

}  // namespace host

#include "module/registration.h"

#include <vector>

#include "ddsdk/registry_location.h"
#include "module/module_strings.h"
#include "module/platform.h"

namespace module {

namespace {

using Type = RegistryValue::Type;

// The device key's values, in the order they are written.
std::vector<RegistryValue> deviceKeyValues() {
  return {
      {"DLLPATH", Type::Text, strings::modulePath().bytes()},
      {"Description", Type::Text, strings::description.bytes()},
      {"TechnicalDescription", Type::Text, strings::technicalDescription.bytes()},
      {"BottomBarStyle", Type::Dword, {}, 1},
      {"WriteNotAvailableVariablesToDevice", Type::Dword, {}, 1},
  };
}

}  // namespace

void registerModuleIn(RegistryWriter& registry) {
  const std::string deviceKey =
      std::string(ddsdk::kDeviceModulesKey) + "\\" + strings::deviceName.bytes();
  registry.setValues(deviceKey, deviceKeyValues());
}

void unregisterModuleFrom(RegistryWriter& registry) {
  registry.deleteSubkey(ddsdk::kDeviceModulesKey, strings::deviceName.bytes());
}

// Nothing may escape through the exports: a registry that fails, however it
// fails, is left as it is.
int32_t registerModule() {
  try {
    if (auto registry = platform::machineRegistry()) registerModuleIn(*registry);
  } catch (...) {
  }
  return 0;
}

int32_t unregisterModule() {
  try {
    if (auto registry = platform::machineRegistry()) unregisterModuleFrom(*registry);
  } catch (...) {
  }
  return 0;
}

}  // namespace module

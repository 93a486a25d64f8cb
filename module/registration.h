// Making the module known on this machine: one registry key per device
// module under a common parent key, named with the device name.
#pragma once

#include <cstdint>

#include "module/registry_writer.h"

namespace module {

// Writes or removes this module's device key. Both answer 0 in every case:
// a registry that cannot be reached or written is left as it is.
int32_t registerModule();
int32_t unregisterModule();

// The same, on a given registry.
void registerModuleIn(RegistryWriter& registry);
void unregisterModuleFrom(RegistryWriter& registry);

}  // namespace module

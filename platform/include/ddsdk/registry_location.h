// Where device modules are registered on platforms without a system
// registry: a registry export file (REGEDIT4 text) that modules write when
// registered and hosts read to find them.
#pragma once

namespace ddsdk {

// The environment variable that names the registry file.
inline constexpr const char* kRegistryFileVariable = "DD_REGISTRY_FILE";
// The machine-wide registry file, used when the variable is unset or empty.
inline constexpr const char* kMachineRegistryFile = "/var/lib/dd-registry/machine.reg";

}  // namespace ddsdk

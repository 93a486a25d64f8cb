// Where device modules are registered. On platforms without a system
// registry the machine's registry is a registry export file (REGEDIT4 text)
// that modules write when registered and hosts read to find them.
#pragma once

namespace ddsdk {

// The environment variable that names the registry file.
inline constexpr const char* kRegistryFileVariable = "DD_REGISTRY_FILE";
// The machine-wide registry file, used when the variable is unset or empty.
inline constexpr const char* kMachineRegistryFile = "/var/lib/dd-registry/machine.reg";

// The key below the machine root under which every device module has its
// own key, named with its device name (slashes and blanks included).
inline constexpr const char* kDeviceModulesKey = "SOFTWARE\\Tessarin\\PB\\DTMs\\E15";

}  // namespace ddsdk

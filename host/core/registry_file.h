// Reading the registry of device modules, which on this platform is a
// registry export file (REGEDIT4 text, Windows-1252 bytes).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace host {

struct RegistryEntry {
  enum class Type { Text, Dword, Other };
  std::string name;
  Type type = Type::Other;
  std::string text;    // Text: the bytes without the closing zero
  uint32_t dword = 0;  // Dword
  std::string raw;     // Other: the data as written in the file
};

struct RegistryKey {
  std::string path;  // full path, "HKEY_LOCAL_MACHINE\..."
  std::vector<RegistryEntry> values;
  const RegistryEntry* value(const std::string& name) const;
};

// The file named by the environment, or the machine-wide one.
std::string registryFilePath();

// The keys of the file in file order (read under a shared FileLock, by the
// grammar the module writes it with, ddsdk/regedit4.h); none when the file
// does not exist; nothing when it is no registry export, with
// "PATH:LINE:COLUMN: why" in `why`. Throws UsageError when the path is no
// regular file or cannot be read.
std::optional<std::vector<RegistryKey>> readRegistryFile(const std::string& path,
                                                         std::string* why = nullptr);

// The keys directly below the parent (a path below the machine root).
std::vector<const RegistryKey*> deviceModuleKeys(const std::vector<RegistryKey>& keys);

// The last component of a key path: the device name of a device key.
std::string keyName(const RegistryKey& key);

// The module file registered for a device name given on the command line
// (UTF-8). Throws UsageError when it is not registered.
std::string registeredModulePath(const std::string& deviceName);

}  // namespace host

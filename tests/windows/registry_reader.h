// Reading back what the module wrote to HKEY_LOCAL_MACHINE, in the registry
// view of this test program's bitness (the module's own).
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace wintest {

inline const char* const kParentKey = "SOFTWARE\\Tessarin\\PB\\DTMs\\E15";
inline const char* const kDeviceName = "Nivaro M/S / NVX 5x/7x / PA / V1.3";

struct StoredValue {
  DWORD type = REG_NONE;
  std::string data;  // the bytes as stored, a string's closing zero included
};

// The value, or nothing when the key or the value is missing.
std::optional<StoredValue> readValue(const std::string& keyPath, const char* name);
bool keyExists(const std::string& keyPath);
std::vector<std::string> subkeysOf(const std::string& keyPath);
void deleteKey(const std::string& keyPath);

inline std::string deviceKey() {
  return std::string(kParentKey) + "\\" + kDeviceName;
}

}  // namespace wintest

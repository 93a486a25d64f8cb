// Writing to the machine's registry of device modules. Key paths are below
// the machine root and use backslashes: "SOFTWARE\...\<device name>".
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace module {

struct RegistryValue {
  enum class Type { Text, Dword };
  std::string name;
  Type type;
  std::string text;  // Type::Text: the bytes, written with a closing zero
  uint32_t dword = 0;
};

class RegistryWriter {
 public:
  virtual ~RegistryWriter() = default;
  // Creates the key and the keys above it as needed and sets the values in
  // order, keeping any other values of the key. False if nothing was written.
  virtual bool setValues(const std::string& keyPath, std::span<const RegistryValue> values) = 0;
  // Deletes the subkey, with its values, when the parent key exists. False
  // if nothing changed.
  virtual bool deleteSubkey(const std::string& parentPath, const std::string& subkey) = 0;
};

}  // namespace module

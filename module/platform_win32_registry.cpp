// The machine's registry of device modules on Windows: HKEY_LOCAL_MACHINE of
// the local machine, written through the registry functions. The connected
// root is held for the writer's lifetime and closed with it.
#include <windows.h>

#include "module/platform.h"

namespace module::platform {

namespace {

void setValue(HKEY key, const RegistryValue& value) {
  if (value.type == RegistryValue::Type::Dword) {
    const DWORD data = value.dword;
    RegSetValueExA(key, value.name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                   sizeof data);
  } else {
    // The length counts the closing zero, which c_str() provides.
    RegSetValueExA(key, value.name.c_str(), 0, REG_SZ,
                   reinterpret_cast<const BYTE*>(value.text.c_str()),
                   static_cast<DWORD>(value.text.size() + 1));
  }
}

class Win32Registry final : public RegistryWriter {
 public:
  explicit Win32Registry(HKEY root) : root_(root) {}
  Win32Registry(const Win32Registry&) = delete;
  Win32Registry& operator=(const Win32Registry&) = delete;
  ~Win32Registry() override { RegCloseKey(root_); }

  bool setValues(const std::string& keyPath, std::span<const RegistryValue> values) override {
    HKEY key = nullptr;
    if (RegCreateKeyExA(root_, keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS) {
      return false;
    }
    // A value that cannot be written leaves the others to be written.
    for (const RegistryValue& value : values) setValue(key, value);
    RegCloseKey(key);
    return true;
  }

  bool deleteSubkey(const std::string& parentPath, const std::string& subkey) override {
    HKEY parent = nullptr;
    if (RegOpenKeyExA(root_, parentPath.c_str(), 0, KEY_WRITE, &parent) != ERROR_SUCCESS) {
      return false;
    }
    const bool deleted = RegDeleteKeyA(parent, subkey.c_str()) == ERROR_SUCCESS;
    RegCloseKey(parent);
    return deleted;
  }

 private:
  HKEY root_;
};

}  // namespace

std::unique_ptr<RegistryWriter> machineRegistry() {
  HKEY root = nullptr;
  if (RegConnectRegistryA(nullptr, HKEY_LOCAL_MACHINE, &root) != ERROR_SUCCESS) return nullptr;
  return std::make_unique<Win32Registry>(root);
}

}  // namespace module::platform

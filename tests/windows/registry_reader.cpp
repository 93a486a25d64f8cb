/*
 * Read-only helpers over HKEY_LOCAL_MACHINE for the tests. Each reader opens its key through
 * OpenKey, which closes the handle when it leaves scope and holds null when the open fails. A
 * missing key therefore reads as no value, no subkeys or false rather than as an error. deleteKey
 * works on the path directly and ignores its result.
 */
#include "tests/windows/registry_reader.h"

namespace wintest {

namespace {

class OpenKey {
 public:
  explicit OpenKey(const std::string& path) {
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key_) != ERROR_SUCCESS) {
      // Reset on failure so that get() and the destructor both see null.
      key_ = nullptr;
    }
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  ~OpenKey() {
    if (key_) RegCloseKey(key_);
  }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

}  // namespace

std::optional<StoredValue> readValue(const std::string& keyPath, const char* name) {
  OpenKey key(keyPath);
  if (!key.get()) return std::nullopt;
  StoredValue value;
  DWORD size = 0;
  // This first query passes no buffer and only learns the type and the size; a missing value ends
  // here with nullopt.
  if (RegQueryValueExA(key.get(), name, nullptr, &value.type, nullptr, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  value.data.resize(size);
  // This second query fills the buffer that was just sized.
  RegQueryValueExA(key.get(), name, nullptr, &value.type,
                   reinterpret_cast<BYTE*>(value.data.data()), &size);
  return value;
}

bool keyExists(const std::string& keyPath) {
  return OpenKey(keyPath).get() != nullptr;
}

std::vector<std::string> subkeysOf(const std::string& keyPath) {
  std::vector<std::string> names;
  OpenKey key(keyPath);
  char name[256];
  // The loop runs only when the key opened, and it counts up from index 0 until RegEnumKeyExA
  // reports an error such as no more items.
  for (DWORD i = 0; key.get(); ++i) {
    // This is reset on every pass because each call overwrites it with the name's length, not
    // counting the zero.
    DWORD length = sizeof name;
    if (RegEnumKeyExA(key.get(), i, name, &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    // The name is built from the returned length, so no terminator is needed.
    names.emplace_back(name, length);
  }
  return names;
}

void deleteKey(const std::string& keyPath) {
  RegDeleteKeyA(HKEY_LOCAL_MACHINE, keyPath.c_str());
}

}  // namespace wintest

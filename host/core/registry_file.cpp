/*
 * Reads a REGEDIT4 export, chosen by an environment variable or a machine default, into keys with
 * their typed entries. It then looks up a device module's DLLPATH among the keys directly under
 * the device modules path. Key paths and value names are compared ignoring ASCII case, through
 * lower.
 */
#include "host/core/registry_file.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "ddsdk/regedit4.h"
#include "ddsdk/registry_location.h"
#include "host/core/atomic_file.h"
#include "host/core/errors.h"
#include "host/core/value_store.h"

namespace host {

namespace {

const std::string kDeviceModulesPath =
    std::string("HKEY_LOCAL_MACHINE\\") + ddsdk::kDeviceModulesKey;

std::string lower(std::string text) {
  // The cast to unsigned char keeps tolower defined for bytes above 127.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

RegistryEntry entryOf(const ddsdk::regedit4::Value& value, const std::string& raw) {
  RegistryEntry entry;
  entry.name = value.name;
  switch (value.type) {
    case ddsdk::regedit4::Value::Type::Text:
      entry.type = RegistryEntry::Type::Text;
      entry.text = value.text;
      break;
    case ddsdk::regedit4::Value::Type::Dword:
      entry.type = RegistryEntry::Type::Dword;
      entry.dword = value.dword;
      break;
    default:
      entry.type = RegistryEntry::Type::Other;
      // Values of other types keep their text after the first '='. The search starts at the second
      // character when the value is named and at the start for the default value, and trailing
      // line breaks are removed.
      entry.raw = raw.substr(raw.find('=', value.name.empty() ? 0 : 1) + 1);
      while (!entry.raw.empty() && (entry.raw.back() == '\n' || entry.raw.back() == '\r')) {
        entry.raw.pop_back();
      }
  }
  return entry;
}

}  // namespace

const RegistryEntry* RegistryKey::value(const std::string& name) const {
  for (const RegistryEntry& entry : values) {
    // The first entry whose name matches, ignoring ASCII case, wins; the result is nullptr when
    // none does.
    if (lower(entry.name) == lower(name)) return &entry;
  }
  return nullptr;
}

std::string registryFilePath() {
  const char* chosen = std::getenv(ddsdk::kRegistryFileVariable);
  // An unset or empty variable falls back to the machine file.
  return chosen && *chosen ? chosen : ddsdk::kMachineRegistryFile;
}

std::optional<std::vector<RegistryKey>> readRegistryFile(const std::string& path,
                                                         std::string* why) {
  std::vector<RegistryKey> keys;
  // The shared lock lasts until the function returns, covering both the read and the parse.
  FileLock lock(path, FileLock::Shared);
  const std::optional<std::string> bytes = readFileIfExists(path, ddsdk::regedit4::kMaxFileBytes);
  // A missing file gives an empty key list, not a failure.
  if (!bytes) return keys;
  ddsdk::regedit4::Error error;
  using Element = ddsdk::regedit4::Element;
  const bool parsed = ddsdk::regedit4::parseEach(*bytes, &error, [&keys](const Element& element) {
    if (element.kind == Element::Kind::Key) {
      keys.push_back(RegistryKey{element.path, {}});
    } else if (element.kind == Element::Kind::Value) {
      // Each value is added to the key parsed most recently.
      keys.back().values.push_back(entryOf(element.value, element.bytes));
    }
  });
  if (!parsed) {
    // The message has the form path:line:column: no registry export: followed by the parser's
    // reason, and is written only when the caller asked for it.
    if (why != nullptr) {
      *why = path + ":" + std::to_string(error.line) + ":" + std::to_string(error.column) +
             ": no registry export: " + error.what;
    }
    return std::nullopt;
  }
  return keys;
}

std::vector<const RegistryKey*> deviceModuleKeys(const std::vector<RegistryKey>& keys) {
  const std::string prefix = lower(kDeviceModulesPath) + "\\";
  std::vector<const RegistryKey*> found;
  for (const RegistryKey& key : keys) {
    const std::string path = lower(key.path);
    // Only direct children of the device modules key match: a path one level below passes, the key
    // itself is too short, and a deeper path has another backslash.
    if (path.size() > prefix.size() && path.rfind(prefix, 0) == 0 &&
        path.find('\\', prefix.size()) == std::string::npos) {
      found.push_back(&key);
    }
  }
  return found;
}

std::string keyName(const RegistryKey& key) {
  // With no backslash, rfind gives npos and npos + 1 wraps to 0, so the whole path becomes the
  // name.
  return key.path.substr(key.path.rfind('\\') + 1);
}

std::string registeredModulePath(const std::string& deviceName) {
  const std::string file = registryFilePath();
  std::string why;
  const auto keys = readRegistryFile(file, &why);
  if (!keys) throw UsageError(why);
  std::string name;
  try {
    // The UTF-8 name is converted so it can be compared in Windows-1252; a name that cannot be
    // converted cannot be registered and gets the same error.
    name = utf8ToCp1252(deviceName);
  } catch (const std::invalid_argument&) {
    throw UsageError("no device module '" + deviceName + "' is registered in " + file);
  }
  for (const RegistryKey* key : deviceModuleKeys(*keys)) {
    const RegistryEntry* path = key->value("DLLPATH");
    // A key of the right name whose DLLPATH is missing or not text is passed over, and the first
    // full match in file order is returned.
    if (lower(keyName(*key)) == lower(name) && path && path->type == RegistryEntry::Type::Text) {
      return path->text;
    }
  }
  throw UsageError("no device module '" + deviceName + "' is registered in " + file);
}

}  // namespace host

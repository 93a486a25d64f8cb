#include "host/core/registry_file.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ddsdk/registry_location.h"
#include "host/core/errors.h"
#include "host/core/value_store.h"

namespace host {

namespace {

const std::string kDeviceModulesPath =
    std::string("HKEY_LOCAL_MACHINE\\") + ddsdk::kDeviceModulesKey;

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The logical lines of the file: line ends removed, continued lines (ending
// in a backslash) joined with the next one without its indentation.
std::vector<std::string> logicalLines(std::istream& in) {
  std::vector<std::string> lines;
  std::string line;
  bool continuing = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (continuing) {
      const size_t indent = line.find_first_not_of(" \t");
      line.erase(0, indent == std::string::npos ? line.size() : indent);
      lines.back() += line;
    } else {
      lines.push_back(line);
    }
    continuing = !lines.back().empty() && lines.back().back() == '\\';
    if (continuing) lines.back().pop_back();
  }
  return lines;
}

// Reads a quoted text starting at `pos` (at the opening quote); leaves `pos`
// after the closing quote.
std::optional<std::string> unquote(const std::string& text, size_t& pos) {
  std::string out;
  for (++pos; pos < text.size(); ++pos) {
    if (text[pos] == '\\' && pos + 1 < text.size()) {
      out += text[++pos];
    } else if (text[pos] == '"') {
      ++pos;
      return out;
    } else {
      out += text[pos];
    }
  }
  return std::nullopt;
}

std::optional<std::string> hexBytes(const std::string& list) {
  std::string bytes;
  std::istringstream in(list);
  std::string item;
  while (std::getline(in, item, ',')) {
    item.erase(
        std::remove_if(item.begin(), item.end(), [](unsigned char c) { return std::isspace(c); }),
        item.end());
    if (item.size() != 2 || !std::isxdigit(static_cast<unsigned char>(item[0])) ||
        !std::isxdigit(static_cast<unsigned char>(item[1]))) {
      return std::nullopt;
    }
    bytes += static_cast<char>(std::stoi(item, nullptr, 16));
  }
  return bytes;
}

std::optional<RegistryEntry> parseEntry(const std::string& line) {
  RegistryEntry entry;
  size_t pos = 0;
  if (line.rfind("@=", 0) == 0) {
    pos = 1;
  } else {
    auto name = unquote(line, pos);
    if (!name || pos >= line.size() || line[pos] != '=') return std::nullopt;
    entry.name = *name;
  }
  const std::string data = line.substr(pos + 1);
  if (!data.empty() && data[0] == '"') {
    size_t at = 0;
    auto text = unquote(data, at);
    if (!text) return std::nullopt;
    entry.type = RegistryEntry::Type::Text;
    entry.text = *text;
  } else if (data.rfind("dword:", 0) == 0 && data.size() == 14 &&
             std::all_of(data.begin() + 6, data.end(),
                         [](unsigned char c) { return std::isxdigit(c); })) {
    entry.type = RegistryEntry::Type::Dword;
    entry.dword = static_cast<uint32_t>(std::stoul(data.substr(6), nullptr, 16));
  } else if (auto bytes = data.rfind("hex(1):", 0) == 0 ? hexBytes(data.substr(7)) : std::nullopt;
             bytes && !bytes->empty() && bytes->back() == '\0') {
    entry.type = RegistryEntry::Type::Text;
    entry.text = bytes->substr(0, bytes->size() - 1);
  } else {
    entry.raw = data;
  }
  return entry;
}

}  // namespace

const RegistryEntry* RegistryKey::value(const std::string& name) const {
  for (const RegistryEntry& entry : values) {
    if (lower(entry.name) == lower(name)) return &entry;
  }
  return nullptr;
}

std::string registryFilePath() {
  const char* chosen = std::getenv(ddsdk::kRegistryFileVariable);
  return chosen && *chosen ? chosen : ddsdk::kMachineRegistryFile;
}

std::optional<std::vector<RegistryKey>> readRegistryFile(const std::string& path) {
  std::vector<RegistryKey> keys;
  if (!std::filesystem::exists(path)) return keys;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::vector<std::string> lines = logicalLines(in);
  if (lines.empty()) return keys;
  if (lines[0] != "REGEDIT4") return std::nullopt;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.find_first_not_of(" \t") == std::string::npos || line[0] == ';') continue;
    if (line[0] == '[') {
      if (line.size() < 3 || line.back() != ']') return std::nullopt;
      keys.push_back(RegistryKey{line.substr(1, line.size() - 2), {}});
      continue;
    }
    auto entry = keys.empty() ? std::nullopt : parseEntry(line);
    if (!entry) return std::nullopt;
    keys.back().values.push_back(*entry);
  }
  return keys;
}

std::vector<const RegistryKey*> deviceModuleKeys(const std::vector<RegistryKey>& keys) {
  const std::string prefix = lower(kDeviceModulesPath) + "\\";
  std::vector<const RegistryKey*> found;
  for (const RegistryKey& key : keys) {
    const std::string path = lower(key.path);
    if (path.size() > prefix.size() && path.rfind(prefix, 0) == 0 &&
        path.find('\\', prefix.size()) == std::string::npos) {
      found.push_back(&key);
    }
  }
  return found;
}

std::string keyName(const RegistryKey& key) {
  return key.path.substr(key.path.rfind('\\') + 1);
}

std::string registeredModulePath(const std::string& deviceName) {
  const std::string file = registryFilePath();
  const auto keys = readRegistryFile(file);
  if (!keys) throw UsageError("the registry file " + file + " is not a registry export");
  std::string name;
  try {
    name = utf8ToCp1252(deviceName);
  } catch (const std::invalid_argument&) {
    throw UsageError("no device module '" + deviceName + "' is registered in " + file);
  }
  for (const RegistryKey* key : deviceModuleKeys(*keys)) {
    const RegistryEntry* path = key->value("DLLPATH");
    if (lower(keyName(*key)) == lower(name) && path && path->type == RegistryEntry::Type::Text) {
      return path->text;
    }
  }
  throw UsageError("no device module '" + deviceName + "' is registered in " + file);
}

}  // namespace host

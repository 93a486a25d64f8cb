// ddhost devices: the device modules registered in the registry file.
#include <iomanip>

#include "host/cli/command.h"
#include "host/core/registry_file.h"
#include "host/core/text.h"

namespace host {
namespace {

// Text and Dword entries become a JSON string and a number. Any other type keeps its raw text
// inside an object {"raw": ...}, which the text listing prints as dumped JSON.
nlohmann::json entryJson(const RegistryEntry& entry) {
  switch (entry.type) {
    case RegistryEntry::Type::Text:
      return cp1252ToUtf8(entry.text);
    case RegistryEntry::Type::Dword:
      return entry.dword;
    default:
      return {{"raw", cp1252ToUtf8(entry.raw)}};
  }
}

int runDevices(CommandContext& ctx) {
  const std::string file = registryFilePath();
  std::string why;
  const auto keys = readRegistryFile(file, &why);
  // A registry file that cannot be read ends the command with the reason readRegistryFile gave.
  if (!keys) throw UsageError(why);
  const std::vector<const RegistryKey*> devices = deviceModuleKeys(*keys);
  if (ctx.options.json) {
    nlohmann::json list = nlohmann::json::array();
    for (const RegistryKey* key : devices) {
      nlohmann::json values = nlohmann::json::object();
      for (const RegistryEntry& entry : key->values)
        values[cp1252ToUtf8(entry.name)] = entryJson(entry);
      list.push_back({{"name", cp1252ToUtf8(keyName(*key))}, {"values", values}});
    }
    ctx.out << nlohmann::json{{"registryFile", file}, {"devices", list}}.dump(2) << "\n";
    return 0;
  }
  // Only the text output mentions an empty list; the JSON gives an empty devices array.
  if (devices.empty()) ctx.out << "no device modules registered in " << file << "\n";
  for (const RegistryKey* key : devices) {
    ctx.out << cp1252ToUtf8(keyName(*key)) << "\n";
    for (const RegistryEntry& entry : key->values) {
      const nlohmann::json value = entryJson(entry);
      // Names are padded to 36 columns; strings are printed without quotes, and numbers and raw
      // objects as JSON.
      ctx.out << "  " << std::left << std::setw(36) << cp1252ToUtf8(entry.name)
              << (value.is_string() ? value.get<std::string>() : value.dump()) << "\n";
    }
  }
  return 0;
}

const CommandRegistrar registrar{
    {"devices", "list the device modules registered in the registry file", nullptr, runDevices}};

}  // namespace
}  // namespace host

#include "host/core/project_file.h"

#include "host/core/atomic_file.h"
#include "host/core/errors.h"
#include "host/core/json_file.h"
#include "host/core/json_output.h"
#include "host/core/state_file.h"
#include "host/core/text.h"
#include "host/core/value_check.h"

namespace host {

namespace {

using nlohmann::json;

constexpr char kFormat[] = "ddhost-project";

}  // namespace

json parseJsonFile(const std::string& path, const std::string& text) {
  return parseJsonText(path, text);
}

std::vector<std::pair<std::string, CDDCommonVariant>> checkedDataSetValues(const std::string& where,
                                                                           const json& section,
                                                                           Session& session) {
  const auto refuse = [&where](const std::string& why) { throw UsageError(where + ": " + why); };
  std::vector<std::pair<std::string, CDDCommonVariant>> values;
  if (!section.is_object()) refuse("\"values\" is no object");
  for (const auto& [utf8Name, value] : section.items()) {
    std::string name;
    try {
      name = utf8ToCp1252(utf8Name);
    } catch (const std::invalid_argument&) {
      refuse("'" + utf8Name + "' is no variable of this device");
    }
    const ItemEntry* item = session.find(name);
    if (item == nullptr || item->kindCode != DDKIND_VARIABLE) {
      refuse("'" + utf8Name + "' is no variable of this device");
    }
    CDDCommonVariant typed;
    try {
      typed = variantFromJson(value);
    } catch (const std::invalid_argument& e) {
      refuse("bad value for " + utf8Name + ": " + e.what());
    }
    try {
      values.emplace_back(name, checkedValue(session, *item, typed, ValueCheck::Representable));
    } catch (const UsageError& e) {
      refuse(e.what());
    }
  }
  return values;
}

HostSettings loadProject(const std::string& path, Session& session) {
  HostSettings settings;
  const std::optional<std::string> text = readFileIfExists(path);
  if (!text) return settings;
  const json project = parseJsonFile(path, *text);
  const auto refuse = [&path](const std::string& why) { throw UsageError(path + ": " + why); };
  if (!project.is_object() || !project.contains("format") || project["format"] != kFormat) {
    refuse("not a ddhost project file (\"format\": \"" + std::string(kFormat) + "\")");
  }
  if (!project.contains("version") || project["version"] != kProjectFormatVersion) {
    refuse("project format version " +
           (project.contains("version") ? project["version"].dump() : "none") +
           " is not supported (this ddhost reads version " + std::to_string(kProjectFormatVersion) +
           ")");
  }
  // Everything is checked before anything is taken over.
  const json& section = project.contains("values") ? project["values"] : json::object();
  const auto values = checkedDataSetValues(path, section, session);
  if (project.contains("host")) {
    const json& hostSection = project["host"];
    if (!hostSection.is_object()) refuse("\"host\" is no object");
    for (const auto& [name, value] : hostSection.items()) {
      if (name != kBusAddressName) refuse("'" + name + "' is no item the host supplies");
      if (!value.is_object() || value.size() != 1 || !value.begin()->is_number_integer()) {
        refuse(std::string(kBusAddressName) + " is written as {\"int\": 126}");
      }
      try {
        settings.busAddress = checkedBusAddress(value.begin()->get<long long>());
      } catch (const UsageError& e) {
        refuse(e.what());
      }
    }
  }
  if (project.contains("edited")) {
    const json& edited = project["edited"];
    if (!edited.is_array()) refuse("\"edited\" is no array of names");
    for (const json& name : edited) {
      const ItemEntry* item = nullptr;
      try {
        if (name.is_string()) item = session.find(utf8ToCp1252(name.get<std::string>()));
      } catch (const std::invalid_argument&) {
      }
      if (item == nullptr || item->kindCode != DDKIND_VARIABLE) {
        refuse("\"edited\": " + name.dump() + " is no variable of this device");
      }
      settings.edited.insert(name.get<std::string>());
    }
  }
  for (const auto& [name, value] : values) session.values().set(name, value);
  return settings;
}

void saveProject(const std::string& path, const ValueStore& store, const HostSettings& settings) {
  json values = json::object();
  for (const auto& [name, value] : store.all()) {
    values[cp1252ToUtf8(name)] = variantJson(value);
  }
  const json project = {{"format", kFormat},
                        {"version", kProjectFormatVersion},
                        {"host", {{kBusAddressName, {{"int", settings.busAddress}}}}},
                        {"values", values},
                        {"edited", settings.edited}};
  writeFileAtomically(path, project.dump(2) + "\n");
}

}  // namespace host

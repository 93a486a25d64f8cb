#include "host/core/state_file.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>

#include "host/core/json_output.h"
#include "host/core/text.h"

namespace host {

namespace {

using nlohmann::json;

using ValueMap = std::map<std::string, CDDCommonVariant>;

// The section's values by Windows-1252 name, each checked to be a variable.
ValueMap readSection(const json& section, const char* key, const Session& session) {
  if (!section.is_object())
    throw std::invalid_argument(std::string("\"") + key + "\" is no object");
  ValueMap values;
  for (const auto& [utf8Name, value] : section.items()) {
    const std::string name = utf8ToCp1252(utf8Name);
    const ItemEntry* item = session.find(name);
    if (item == nullptr || item->kindCode != DDKIND_VARIABLE) {
      throw std::invalid_argument("'" + utf8Name + "' is no variable of this device");
    }
    try {
      values[name] = variantFromJson(value);
    } catch (const std::invalid_argument& e) {
      throw std::invalid_argument("bad value for " + utf8Name + ": " + e.what());
    }
  }
  return values;
}

json writeSection(const ValueMap& values) {
  json section = json::object();
  for (const auto& [name, value] : values) section[cp1252ToUtf8(name)] = variantJson(value);
  return section;
}

}  // namespace

CDDCommonVariant variantFromJson(const json& value) {
  if (value.is_null()) return CDDCommonVariant();
  if (!value.is_object() || value.size() != 1) {
    throw std::invalid_argument("a value is written as {\"int\": 5}, {\"string\": \"x\"}, ...");
  }
  const std::string kind = value.begin().key();
  const json& content = value.begin().value();
  if (kind == "int" && content.is_number_integer()) {
    const auto number = content.get<long long>();
    if (number < INT32_MIN || number > INT32_MAX) throw std::invalid_argument("int out of range");
    return CDDCommonVariant(static_cast<int>(number));
  }
  if (kind == "long" && content.is_number_integer()) {
    return CDDCommonVariant(content.get<long>());
  }
  if (kind == "double" && content.is_number()) return CDDCommonVariant(content.get<double>());
  if (kind == "bool" && content.is_boolean()) return CDDCommonVariant(content.get<bool>());
  if (kind == "string" && content.is_string()) {
    return CDDCommonVariant(CStrPP(utf8ToCp1252(content.get<std::string>())));
  }
  throw std::invalid_argument("unknown value " + value.dump());
}

LoadedState loadState(const std::string& path, Session& session) {
  std::ifstream in(path);
  if (!in) return {};
  json state;
  try {
    state = json::parse(in);
  } catch (const json::parse_error& e) {
    throw std::invalid_argument("the state file " + path + " is no JSON: " + e.what());
  }
  if (!state.is_object() || !state.contains("values")) {
    throw std::invalid_argument("the state file " + path + " has no \"values\"");
  }
  // Everything is checked before anything is taken over.
  const ValueMap values = readSection(state["values"], "values", session);
  for (const auto& [name, value] : values) session.values().set(name, value);
  LoadedState loaded{true, std::nullopt};
  if (state.contains("device")) loaded.device = state["device"];
  return loaded;
}

void saveState(const std::string& path, const ValueStore& values, const json& device) {
  const json state = {{"values", writeSection(values.all())}, {"device", device}};
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::out | std::ios::trunc);
    out << state.dump(2) << "\n";
    out.close();
    if (!out) throw std::runtime_error("cannot write the state file " + temporary);
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    throw std::runtime_error("cannot replace the state file " + path);
  }
}

}  // namespace host

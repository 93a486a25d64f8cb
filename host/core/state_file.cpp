/*
 * Reads and writes the state file. loadState reads the file if there is one, and loadStateText
 * parses it and checks every entry of its "values" section against the session's items and the
 * value checker through readSection; only then are the values set in the session. saveState writes
 * the value store, with names converted to UTF-8, beside the device part in one atomic write.
 * variantFromJson turns the one-key {"kind": content} form into a CDDCommonVariant, refusing
 * content the kind cannot hold.
 */
#include "host/core/state_file.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <map>
#include <stdexcept>

#include "host/core/atomic_file.h"
#include "host/core/errors.h"
#include "host/core/json_file.h"
#include "host/core/json_output.h"
#include "host/core/text.h"
#include "host/core/unsigned_long.h"
#include "host/core/value_check.h"

namespace host {

namespace {

using nlohmann::json;

using ValueMap = std::map<std::string, CDDCommonVariant>;

// The section's values by Windows-1252 name, each checked to be a variable.
ValueMap readSection(const json& section, const char* key, Session& session) {
  // `key` only names the section in this error message.
  if (!section.is_object())
    throw std::invalid_argument(std::string("\"") + key + "\" is no object");
  ValueMap values;
  for (const auto& [utf8Name, value] : section.items()) {
    // The session's names are Windows-1252, so the JSON key is converted before the lookup. Error
    // messages keep the UTF-8 form as written in the file.
    const std::string name = utf8ToCp1252(utf8Name);
    const ItemEntry* item = session.find(name);
    if (item == nullptr || item->kindCode != DDKIND_VARIABLE) {
      throw std::invalid_argument("'" + utf8Name + "' is no variable of this device");
    }
    // The checker's invalid_argument becomes a UsageError naming the variable. The
    // unknown-variable error above stays invalid_argument and is wrapped by loadStateText.
    try {
      values[name] =
          checkedValue(session, *item, variantFromJson(value), ValueCheck::Representable);
    } catch (const std::invalid_argument& e) {
      throw UsageError("bad value for " + utf8Name + ": " + e.what());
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
  // A JSON null gives a default-constructed variant.
  if (value.is_null()) return CDDCommonVariant();
  if (!value.is_object() || value.size() != 1) {
    throw std::invalid_argument("a value is written as {\"int\": 5}, {\"string\": \"x\"}, ...");
  }
  // The object's single key names the type and its value holds the content.
  const std::string kind = value.begin().key();
  const json& content = value.begin().value();
  // Integers beyond 64 bits are unsigned in the JSON library: never wrap them.
  const bool integral = content.is_number_integer() &&
                        !(content.is_number_unsigned() && content.get<std::uint64_t>() > INT64_MAX);
  if (kind == "int" && integral) {
    const auto number = content.get<long long>();
    // For example, {"int": 3000000000} is refused here rather than cut to 32 bits.
    if (number < INT32_MIN || number > INT32_MAX) throw std::invalid_argument("int out of range");
    return CDDCommonVariant(static_cast<int>(number));
  }
  if (kind == "long" && integral) {
    const auto number = content.get<long long>();
    // Where long has 32 bits an unsigned 4-byte number above 2147483647 is
    // held as its bit pattern; the value check reads it by the variable's type.
    if (number > LONG_MAX && number <= UINT32_MAX) return wholeNumberVariant(number);
    if (number < LONG_MIN || number > LONG_MAX) throw std::invalid_argument("long out of range");
    return CDDCommonVariant(static_cast<long>(number));
  }
  // Any finite JSON number, integral or not, is accepted as a double.
  if (kind == "double" && content.is_number()) {
    if (!std::isfinite(content.get<double>())) throw std::invalid_argument("double not finite");
    return CDDCommonVariant(content.get<double>());
  }
  // What a device reported that is no finite number (variantJson's form).
  if (kind == "double" && content.is_string()) {
    const std::string name = content.get<std::string>();
    // The string is compared with nonFiniteName of NaN, +infinity and -infinity in turn. A string
    // matching none of them falls through to the final error.
    for (const double special : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
      if (name == nonFiniteName(special)) return CDDCommonVariant(special);
    }
  }
  if (kind == "bool" && content.is_boolean()) return CDDCommonVariant(content.get<bool>());
  if (kind == "string" && content.is_string()) {
    return CDDCommonVariant(CStrPP(utf8ToCp1252(content.get<std::string>())));
  }
  // Also reached for a known kind with content of the wrong sort, e.g. {"int": "5"} or {"int":
  // 2.5}.
  throw std::invalid_argument("unknown value " + value.dump());
}

LoadedState loadState(const std::string& path, Session& session) {
  const std::optional<std::string> content = readFileIfExists(path);
  if (!content) return {};
  return loadStateText(path, *content, session);
}

LoadedState loadStateText(const std::string& path, const std::string& content, Session& session) {
  const json state = parseJsonText(path, content);
  // A missing "values" key is refused, but an empty "values" object is accepted and sets nothing.
  if (!state.is_object() || !state.contains("values")) {
    throw UsageError("the state file " + path + " has no \"values\"");
  }
  // Everything is checked before anything is taken over.
  ValueMap values;
  try {
    values = readSection(state["values"], "values", session);
  } catch (const std::exception& e) {
    throw UsageError("the state file " + path + ": " + e.what());
  }
  for (const auto& [name, value] : values) session.values().set(name, value);
  LoadedState loaded{true, std::nullopt};
  // A file without a "device" key still counts as found, with `device` left empty.
  if (state.contains("device")) loaded.device = state["device"];
  return loaded;
}

void saveState(const std::string& path, const ValueStore& values, const json& device) {
  const json state = {{"values", writeSection(values.all())}, {"device", device}};
  // Indented by two spaces, with a final newline, and written whole so a reader never sees half a
  // file.
  writeFileAtomically(path, state.dump(2) + "\n");
}

}  // namespace host

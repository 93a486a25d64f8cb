/*
 * Loads a device's project file into the session and writes the session's values back. Loading
 * takes a fast scan of the text when scanProjectText accepts it and otherwise parses the JSON.
 * Both paths check format, version, every value, the host section and the edited list before
 * setting any value, so a refused file leaves the values unset. Saving streams the text when every
 * name and value allows it and otherwise builds a JSON document; both give dump(2) layout with a
 * trailing newline. saveProjectIfChanged compares against a ProjectAsLoaded snapshot so that an
 * unchanged data set is not rewritten.
 */
#include "host/core/project_file.h"

#include "host/core/atomic_file.h"
#include "host/core/errors.h"
#include "host/core/json_file.h"
#include "host/core/json_output.h"
#include "host/core/json_writer.h"
#include "host/core/project_text.h"
#include "host/core/state_file.h"
#include "host/core/text.h"
#include "host/core/value_check.h"

namespace host {

namespace {

using nlohmann::json;

// The "format" value a file must carry to be taken as a project.
constexpr char kFormat[] = "ddhost-project";

}  // namespace

// Exposes parseJsonText under this header's name for other callers.
json parseJsonFile(const std::string& path, const std::string& text) {
  return parseJsonText(path, text);
}

namespace {

// One value of a data set, checked as a project file's: its name is a
// variable of the device and its type holds the value. Returns the
// Windows-1252 name.
std::string checkedName(const std::string& where, const std::string& utf8Name, Session& session) {
  std::string name;
  // A name with no Windows-1252 form gets the same refusal as a name the device does not know.
  try {
    name = utf8ToCp1252(utf8Name);
  } catch (const std::invalid_argument&) {
    throw UsageError(where + ": '" + utf8Name + "' is no variable of this device");
  }
  const ItemEntry* item = session.find(name);
  if (item == nullptr || item->kindCode != DDKIND_VARIABLE) {
    throw UsageError(where + ": '" + utf8Name + "' is no variable of this device");
  }
  return name;
}

CDDCommonVariant checkedAsStored(const std::string& where, const std::string& name,
                                 const CDDCommonVariant& typed, Session& session) {
  try {
    // find cannot return null here because checkedName has already found the name. The checker's
    // message is rethrown with the file or section prefixed.
    return checkedValue(session, *session.find(name), typed, ValueCheck::Representable);
  } catch (const UsageError& e) {
    throw UsageError(where + ": " + e.what());
  }
}

}  // namespace

std::vector<std::pair<std::string, CDDCommonVariant>> checkedDataSetValues(const std::string& where,
                                                                           const json& section,
                                                                           Session& session) {
  std::vector<std::pair<std::string, CDDCommonVariant>> values;
  if (!section.is_object()) throw UsageError(where + ": \"values\" is no object");
  // Values are only collected here, so the first refused name throws before anything is set.
  for (const auto& [utf8Name, value] : section.items()) {
    const std::string name = checkedName(where, utf8Name, session);
    CDDCommonVariant typed;
    try {
      // variantFromJson's complaint becomes a UsageError that names the UTF-8 name.
      typed = variantFromJson(value);
    } catch (const std::invalid_argument& e) {
      throw UsageError(where + ": bad value for " + utf8Name + ": " + e.what());
    }
    values.emplace_back(name, checkedAsStored(where, name, typed, session));
  }
  return values;
}

namespace {

// A file the scan took in full: the same checks in the same order, with
// the same refusals, as the document path below.
HostSettings loadScannedProject(const std::string& path, const ProjectText& project,
                                Session& session) {
  HostSettings settings;
  const auto refuse = [&path](const std::string& why) { throw UsageError(path + ": " + why); };
  if (*project.format != kFormat) {
    refuse("not a ddhost project file (\"format\": \"" + std::string(kFormat) + "\")");
  }
  if (*project.version != kProjectFormatVersion) {
    refuse("project format version " + std::to_string(*project.version) +
           " is not supported (this ddhost reads version " + std::to_string(kProjectFormatVersion) +
           ")");
  }
  std::vector<std::pair<std::string, CDDCommonVariant>> values;
  values.reserve(project.values.size());
  // Each value is checked like checkedDataSetValues does, but from values the scan has already
  // typed.
  for (const auto& [utf8Name, typed] : project.values) {
    const std::string name = checkedName(path, utf8Name, session);
    values.emplace_back(name, checkedAsStored(path, name, typed, session));
  }
  for (const auto& [name, address] : project.host) {
    // Only the bus address is accepted. A repeated key leaves the last address in the settings.
    if (name != kBusAddressName) refuse("'" + name + "' is no item the host supplies");
    try {
      settings.busAddress = checkedBusAddress(address);
    } catch (const UsageError& e) {
      refuse(e.what());
    }
  }
  for (const std::string& name : project.edited) {
    const ItemEntry* item = nullptr;
    try {
      // A name that does not convert leaves item null and is refused below. The edited names stay
      // UTF-8 in the settings, unlike the value names.
      item = session.find(utf8ToCp1252(name));
    } catch (const std::invalid_argument&) {
    }
    if (item == nullptr || item->kindCode != DDKIND_VARIABLE) {
      refuse("\"edited\": " + json(name).dump() + " is no variable of this device");
    }
    settings.edited.insert(name);
  }
  // Reached only when every check above has passed.
  for (const auto& [name, value] : values) session.values().set(name, value);
  return settings;
}

HostSettings loadProjectText(const std::string& path, const std::string& text, Session& session) {
  // When the scan does not take the text in full, the full JSON parser decides, with its line and
  // column messages.
  if (const std::optional<ProjectText> scanned = scanProjectText(text)) {
    return loadScannedProject(path, *scanned, session);
  }
  HostSettings settings;
  const json project = parseJsonFile(path, text);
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
      // The address must be an object of one member holding an integer, as in {"int": 126]; that
      // integer goes to checkedBusAddress.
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
        // A name that is not a string, or does not convert, leaves item null, so it is refused
        // before get<std::string> is reached.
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

}  // namespace

HostSettings loadProject(const std::string& path, Session& session) {
  // A missing file leaves the session as it is and gives default settings.
  const std::optional<std::string> text = readFileIfExists(path);
  return text ? loadProjectText(path, *text, session) : HostSettings{};
}

HostSettings loadProject(const std::string& path, Session& session, ProjectAsLoaded& asLoaded) {
  const std::optional<std::string> text = readFileIfExists(path);
  // Reset first, so a missing file or a refused one leaves existed false.
  asLoaded = ProjectAsLoaded{};
  if (!text) return HostSettings{};
  HostSettings settings = loadProjectText(path, *text, session);
  asLoaded.existed = true;
  // Snapshots the whole store, including values the session held that the file did not set.
  asLoaded.values = session.values().all();
  asLoaded.settings = settings;
  return settings;
}

namespace {

bool sameValues(const std::map<std::string, CDDCommonVariant>& a,
                const std::map<std::string, CDDCommonVariant>& b) {
  // Both maps are ordered by key, so walking them side by side compares name against name. The
  // type is compared before ==, so values of different types count as changed.
  if (a.size() != b.size()) return false;
  for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
    if (x->first != y->first || x->second.getType() != y->second.getType() ||
        !(x->second == y->second)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool saveProjectIfChanged(const std::string& path, const ValueStore& store,
                          const HostSettings& settings, const ProjectAsLoaded& asLoaded) {
  // A file that did not exist is always written, even when it would hold only defaults.
  if (asLoaded.existed && settings.busAddress == asLoaded.settings.busAddress &&
      settings.edited == asLoaded.settings.edited && sameValues(store.all(), asLoaded.values)) {
    return false;
  }
  saveProject(path, store, settings);
  return true;
}

namespace {

// Names that go into the file as they are: printable ASCII without quote or
// backslash (every variable name of the module is one).
bool plainName(const std::string& name) {
  for (const char c : name) {
    // Where char is signed, every byte of 0x80 or more is negative and fails c < 0x20, so
    // non-ASCII names go to the JSON path either way.
    if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') return false;
  }
  return true;
}

// The file as nlohmann's dump(2) of the document writes it (keys sorted),
// streamed without building the document; nothing when a name would need
// escaping or a value has no one-key form.
std::optional<std::string> streamedProject(const ValueStore& store, const HostSettings& settings) {
  // All names and types are checked before any text is written, so a fallback starts from scratch
  // with the whole store.
  for (const auto& [name, value] : store.all()) {
    const auto type = value.getType();
    if (!plainName(name) || (type != CDDCommonVariant::Bool && type != CDDCommonVariant::Int &&
                             type != CDDCommonVariant::Long && type != CDDCommonVariant::Double &&
                             type != CDDCommonVariant::String)) {
      return std::nullopt;
    }
  }
  for (const std::string& name : settings.edited) {
    if (!plainName(name)) return std::nullopt;
  }
  std::string text;
  {
    JsonWriter out(text);
    // Keys come in alphabetical order (edited, format, host, values, version), the order
    // nlohmann's dump gives because its objects keep keys sorted.
    out.beginObject();
    out.key("edited");
    out.beginArray();
    for (const std::string& name : settings.edited) out.text(name);
    out.endArray();
    out.key("format");
    out.text(kFormat);
    out.key("host");
    out.beginObject();
    out.key(kBusAddressName);
    out.beginObject();
    out.key("int");
    out.integer(settings.busAddress);
    out.endObject();
    out.endObject();
    out.key("values");
    out.beginObject();
    // Plain ASCII names: their Windows-1252 order is their UTF-8 order.
    for (const auto& [name, value] : store.all()) {
      out.key(name);
      writeVariant(out, value);
    }
    out.endObject();
    out.key("version");
    out.integer(kProjectFormatVersion);
    out.endObject();
  }
  // Matches the "\n" the document path adds after dump(2).
  text += '\n';
  return text;
}

}  // namespace

std::string projectFileText(const ValueStore& store, const HostSettings& settings) {
  // For a store both paths can write, both give the same text, so choosing the streamed path does
  // not change the file.
  if (std::optional<std::string> streamed = streamedProject(store, settings)) {
    return std::move(*streamed);
  }
  json values = json::object();
  for (const auto& [name, value] : store.all()) {
    // Names go back to UTF-8 here, so names that need escaping or are not ASCII are handled by
    // nlohmann's own writer.
    values[cp1252ToUtf8(name)] = variantJson(value);
  }
  const json project = {{"format", kFormat},
                        {"version", kProjectFormatVersion},
                        {"host", {{kBusAddressName, {{"int", settings.busAddress}}}}},
                        {"values", values},
                        {"edited", settings.edited}};
  return project.dump(2) + "\n";
}

void saveProject(const std::string& path, const ValueStore& store, const HostSettings& settings) {
  // The whole text is written through writeFileAtomically rather than in place.
  writeFileAtomically(path, projectFileText(store, settings));
}

}  // namespace host

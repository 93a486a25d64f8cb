/*
 * Turns names from the page into catalogue entries and answers with JSON built by the core's view
 * functions. Names arrive as UTF-8 and go through utf8ToCp1252 before the lookup, and a miss
 * becomes NotFound. The diagnosis and device-facts views read the device on each call. The values
 * view reads it only when online; otherwise it shows the session's values beside the offline
 * changes.
 */
#include "host/web/web_views.h"

#include <optional>

#include "host/core/display_label.h"
#include "host/core/item_label.h"
#include "host/core/item_view.h"
#include "host/core/menu_tree.h"
#include "host/core/text.h"
#include "host/core/transfers.h"

namespace host::web {

using json = nlohmann::json;

const ItemEntry& itemNamed(Session& session, const std::string& name) {
  const ItemEntry* entry = nullptr;
  // An invalid_argument from the conversion or the lookup is swallowed, so such a name ends in the
  // same NotFound as an unknown one.
  try {
    entry = session.find(utf8ToCp1252(name));
  } catch (const std::invalid_argument&) {
  }
  if (entry == nullptr) throw NotFound("no item " + name);
  return *entry;
}

// The communication menu is built from the session and the settings rather than from a catalogue
// entry, so its name is matched before the lookup that would throw.
json menuNamed(HostState& state, const std::string& name, const std::string& language) {
  if (name == kCommunicationMenuName)
    return menuView(state.session, communicationMenu(state.session, state.settings, language));
  const ItemEntry& entry = itemNamed(state.session, name);
  if (entry.kindCode != DDKIND_MENU) throw NotFound(name + " is no menu");
  return menuView(state.session, buildMenuTree(state.session, entry, language));
}

json valuesView(HostState& state, const std::vector<std::string>& names, bool online,
                const std::string& language) {
  // entries keeps the order of names, so the Nth value answers the Nth name; onDevice lists only
  // the real variables to be read.
  std::vector<const ItemEntry*> entries;  // null: the host's bus address
  std::vector<std::string> onDevice;
  for (const std::string& name : names) {
    if (name == kBusAddressName) {
      entries.push_back(nullptr);
      continue;
    }
    const ItemEntry& entry = itemNamed(state.session, name);
    if (entry.kindCode != DDKIND_VARIABLE) throw NotFound(name + " is no variable");
    entries.push_back(&entry);
    onDevice.push_back(entry.name);
  }
  std::optional<DeviceReading> reading;
  // Online the views hold for the device: what they depend on is read too.
  if (online)
    reading = readFromDevice(state.session, state.device,
                             withConditions(state.session, state.device, onDevice));
  const ViewSources sources{state.session, reading ? &*reading : nullptr, &state.changedOffline,
                            language};
  json values = json::array();
  for (const ItemEntry* entry : entries) {
    values.push_back(entry ? parameterView(sources, *entry)
                           : busAddressView(state.session, state.settings, language));
  }
  return values;
}

// Expects a method entry: the calculated object's method cast is used without a check. help is
// present only when the method has help.
json methodView(Session& session, const ItemEntry& entry, const std::string& language) {
  std::unique_ptr<CDDObject> object = session.calculate(entry);
  const CDDMethod& method = *object->CastToMethod();
  json out = {{"name", cp1252ToUtf8(entry.name)}, {"kind", "method"}};
  out["label"] = itemLabel(session, entry.name, language);
  if (method.getHelp()) out["help"] = displayText(method.getHelp()->bytes(), language);
  out["valid"] = session.validity(entry);
  return out;
}

json diagnosisView(HostState& state, const std::string& language) {
  const std::vector<std::string> names = {"phys_diagnosis", "phys_diagnosis_extension",
                                          "trans1_DI_value", "trans1_DI_status_quality",
                                          "trans1_DI_status_limit"};
  const DeviceReading reading = readFromDevice(state.session, state.device,
                                               withConditions(state.session, state.device, names));
  const ViewSources sources{state.session, &reading, &state.changedOffline, language};
  json out = json::object();
  for (const std::string& name : names) {
    // A name absent from the catalogue is skipped, so the object holds only the items this device
    // has.
    const ItemEntry* entry = state.session.find(name);
    if (entry == nullptr) continue;
    json view = parameterView(sources, *entry);
    // A prefix test, so both phys_diagnosis and phys_diagnosis_extension get setBits, an empty
    // array when the read brought no value for them.
    if (name.rfind("phys_diagnosis", 0) == 0) {
      const auto read = reading.values.find(name);
      view["setBits"] = read == reading.values.end()
                            ? json::array()
                            : setBitsView(state.session, *entry, read->second, language);
    }
    out[name] = view;
  }
  return out;
}

json deviceFacts(HostState& state, const std::string& language) {
  const std::vector<std::pair<std::string, const char*>> facts = {
      {"phys_software_rev", "softwareRevision"},
      {"phys_hardware_rev", "hardwareRevision"},
      {"phys_tag_desc", "tag"}};
  std::vector<std::string> names;
  for (const auto& fact : facts) names.push_back(fact.first);
  // Unlike the other reads there is no withConditions, so only these three are read. A fact whose
  // view has no device part is left out; busAddress always comes from the settings.
  const DeviceReading reading = readFromDevice(state.session, state.device, names);
  json out = {{"busAddress", state.settings.busAddress}};
  for (const auto& [name, key] : facts) {
    const ItemEntry* entry = state.session.find(name);
    if (entry == nullptr) continue;
    const json view = parameterView({state.session, &reading, nullptr, language}, *entry);
    if (view.contains("device")) out[key] = view["device"]["text"];
  }
  return out;
}

}  // namespace host::web

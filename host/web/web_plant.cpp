#include "host/web/web_plant.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "host/core/device_contact.h"
#include "host/core/errors.h"
#include "host/core/host_words.h"
#include "host/core/item_label.h"
#include "host/core/plant/plant_store.h"
#include "host/core/state_file.h"
#include "host/core/value_check.h"
#include "host/core/variable_text.h"
#include "host/web/web_host.h"

namespace host::web {

using json = nlohmann::json;

namespace {

constexpr const char* kStates[] = {kStateInSync, kStateEditedOffline, kStateDiffers,
                                   kStateUnreachable, kStateLocked};

json optionalText(const std::optional<std::string>& text) {
  return text ? json(*text) : json(nullptr);
}

// A stored value as `plant history --json` gives it: its one-key JSON form,
// or the text as stored when it is no JSON.
json storedValue(const std::optional<std::string>& value) {
  if (!value) return nullptr;
  json parsed = json::parse(*value, nullptr, false);
  return parsed.is_discarded() ? json(*value) : parsed;
}

// The same keys as `plant list --json`.
json deviceJson(const plant::PlantDevice& device) {
  return {{"tag", device.tag},
          {"segment", device.segment},
          {"address", device.address},
          {"moduleVersion", device.moduleVersion},
          {"state", device.state},
          {"lastUpload", optionalText(device.lastUpload)},
          {"lastDownload", optionalText(device.lastDownload)}};
}

// The same keys as `plant history --json`, and the row's id to page by.
json historyJson(const plant::HistoryRow& row) {
  return {{"id", row.id},
          {"at", row.at},
          {"user", row.user},
          {"tag", row.tag},
          {"parameter", optionalText(row.parameter)},
          {"old", storedValue(row.oldValue)},
          {"new", storedValue(row.newValue)},
          {"source", row.source},
          {"command", optionalText(row.command)},
          {"answer", optionalText(row.answer)}};
}

// Beside a stored value, the value as the device page shows it (enumerator
// text, set bits, unit) and, for one a person could not enter, why (the
// English reason the page's `not_allowed` gives). A stored value the type
// cannot read back stays raw only.
void addShownValue(json& row, const char* key, const char* shownKey, const char* reasonKey,
                   const CDDVariable& variable, const std::string& language) {
  if (!row[key].is_object()) return;
  CDDCommonVariant value;
  try {
    value = variantFromJson(row[key]);
  } catch (const std::invalid_argument&) {
    return;
  }
  row[shownKey] = shownValue(variable, value, language);
  if (const auto why = notAllowedReason(variable.getTypeInfo(), value)) row[reasonKey] = *why;
}

// The device's answer to a write in `language` ("ok" is the host's word for
// it), and the command by what it writes rather than by its item name.
void addShownAnswer(json& row, Session& session, const std::string& language) {
  const std::string command = row["command"].get<std::string>();
  row["shownCommand"] = shownWithLabels(session, language, command);
  if (!row["answer"].is_string()) return;
  const std::string answer = row["answer"].get<std::string>();
  row["shownAnswer"] =
      answer == "ok" ? hostWord(language, "accepted") : shownWithLabels(session, language, answer);
}

}  // namespace

json plantDevicesJson(const PlantSource& plant, const std::optional<std::string>& segment,
                      const std::optional<std::string>& state) {
  if (segment) plant::checkSegment(*segment);
  if (state && std::find_if(std::begin(kStates), std::end(kStates), [&](const char* known) {
                 return *state == known;
               }) == std::end(kStates)) {
    throw UsageError("unknown state '" + *state +
                     "'; use in sync, edited offline, differs, unreachable or locked");
  }
  const auto store = plant::PlantStore::open(plant.where, plant.user);
  json devices = json::array();
  json segments = json::array();
  plant::SqlTransaction transaction(store->connection(), plant::SqlTransaction::Read);
  for (const std::string& name : store->segments()) segments.push_back(name);
  store->listDevices(segment, [&](const plant::PlantDevice& device) {
    if (!state || device.state == *state) devices.push_back(deviceJson(device));
  });
  transaction.commit();
  json states = json::array();
  for (const char* known : kStates) states.push_back(known);
  return {{"segments", segments}, {"states", states}, {"devices", devices}};
}

bool plantHasDevice(const PlantSource& plant, const std::string& tag) {
  plant::checkTag(tag);
  return plant::PlantStore::open(plant.where, plant.user)->device(tag).has_value();
}

json plantHistoryJson(const PlantSource& plant, const std::string& tag,
                      std::optional<long long> before, int limit) {
  plant::checkTag(tag);
  if (before && *before < 1) throw UsageError("before takes a history row's id, 1 or more");
  if (limit < 1 || limit > kMostHistoryPageRows)
    throw UsageError("limit takes 1 to " + std::to_string(kMostHistoryPageRows) + " rows");
  const auto store = plant::PlantStore::open(plant.where, plant.user);
  json rows = json::array();
  plant::SqlTransaction transaction(store->connection(), plant::SqlTransaction::Read);
  const std::optional<plant::PlantDevice> device = store->device(tag);
  // One row more than shown says whether older ones are left.
  store->recentHistory(tag, before, limit + 1,
                       [&rows](const plant::HistoryRow& row) { rows.push_back(historyJson(row)); });
  transaction.commit();
  if (!device && rows.empty()) throw NotFound("no device " + tag + " in the plant");
  const bool more = rows.size() > static_cast<size_t>(limit);
  if (more) rows.erase(rows.end() - 1);
  return {{"tag", tag},
          {"device", device ? deviceJson(*device) : json(nullptr)},
          {"rows", rows},
          {"more", more}};
}

void addParameterLabels(json& history, Session& session, const std::string& language) {
  for (json& row : history["rows"]) {
    if (row["command"].is_string()) addShownAnswer(row, session, language);
    if (!row["parameter"].is_string()) continue;
    const std::string name = row["parameter"].get<std::string>();
    const ItemEntry* entry = session.find(name);
    if (entry == nullptr) continue;
    row["label"] = itemLabel(session, name, language);
    if (entry->kindCode != DDKIND_VARIABLE) continue;
    Trace::Suspend quiet(session.trace());
    const std::unique_ptr<CDDObject> object = session.calculate(*entry);
    if (const CDDVariable* variable = object->CastToVariable()) {
      addShownValue(row, "old", "shownOld", "oldNotAllowed", *variable, language);
      addShownValue(row, "new", "shownNew", "newNotAllowed", *variable, language);
    }
  }
}

}  // namespace host::web

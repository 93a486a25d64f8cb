/*
 * Keeps a plant device's data set in step with a session. `load` reads every stored parameter,
 * checks the values as a project file's are, sets the session from them and pins the bus address
 * to the plant's. `read_` holds the rows as last read, and `save` compares against it so that only
 * changed values are sent, each with the version it was read at. `values_` and `settings_` hold
 * what was last read or written here and serve `takeIn` as the base when rows changed in the store
 * since. Each write to the store is followed by a reread, so `read_` carries the new row versions.
 */
#include "host/core/plant/plant_device_data_set.h"

#include <nlohmann/json.hpp>

#include "host/core/json_output.h"
#include "host/core/plant/plant_data_set.h"
#include "host/core/project_file.h"

namespace host::plant {

namespace {

std::optional<std::string> storedText(const std::optional<CDDCommonVariant>& value) {
  if (!value) return std::nullopt;
  return variantJson(*value).dump();
}

}  // namespace

PlantDeviceDataSet::PlantDeviceDataSet(std::unique_ptr<PlantStore> store, std::string tag)
    : store_(std::move(store)), tag_(std::move(tag)) {}

PlantDeviceDataSet::Parameters PlantDeviceDataSet::readAll() {
  Parameters parameters;
  store_->readDataSet(tag_, [&parameters](const StoredParameter& parameter) {
    parameters[parameter.name] = parameter;
  });
  return parameters;
}

void PlantDeviceDataSet::reread() {
  read_ = readAll();
}

void PlantDeviceDataSet::remember(const ValueStore& values, const HostSettings& settings) {
  values_ = values.all();
  settings_ = settings;
}

// Gathers the stored texts into one JSON object, as a project file's section, so that
// `checkedDataSetValues` applies the same checks. A value that does not parse throws before any
// session value is set.
HostSettings PlantDeviceDataSet::loadFrom(Session& session, const Parameters& parameters) {
  nlohmann::json section = nlohmann::json::object();
  HostSettings settings;
  for (const auto& [name, parameter] : parameters) {
    const nlohmann::json value = nlohmann::json::parse(parameter.value, nullptr, false);
    if (value.is_discarded()) {
      throw UsageError(tag_ + ": the stored value of " + name + " is no JSON");
    }
    section[name] = value;
    if (parameter.edited) settings.edited.insert(name);
  }
  for (const auto& [name, value] : checkedDataSetValues(tag_, section, session)) {
    session.values().set(name, value);
  }
  return settings;
}

HostSettings PlantDeviceDataSet::load(Session& session) {
  const std::optional<PlantDevice> device = store_->device(tag_);
  if (!device) throw UsageError("no device '" + tag_ + "' in the plant");
  Parameters parameters = readAll();
  HostSettings settings = loadFrom(session, parameters);
  // `read_` is replaced only after the values were accepted, so a refused data set leaves the
  // earlier rows as the base of the next save.
  read_ = std::move(parameters);
  // The plant knows the device by its segment and address: the data set
  // cannot move it elsewhere on the bus.
  settings.busAddress = device->address;
  place_ = BusPlace{device->segment, device->address};
  settings.busAddressFixed = "the bus address of " + tag_ + " is its address in the plant (" +
                             std::to_string(device->address) + " on segment " + device->segment +
                             "); it is not changed on the device's data set";
  remember(session.values(), settings);
  return settings;
}

namespace {

// Both maps are ordered by name, so walking them side by side compares row with row. Example: {a
// v1, b v2} against {a v1, b v3} differs at b's row version.
bool sameRows(const std::map<std::string, StoredParameter>& a,
              const std::map<std::string, StoredParameter>& b) {
  if (a.size() != b.size()) return false;
  for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y) {
    if (x->first != y->first || x->second.rowVersion != y->second.rowVersion ||
        x->second.edited != y->second.edited || x->second.value != y->second.value)
      return false;
  }
  return true;
}

}  // namespace

std::vector<DataSetConflict> PlantDeviceDataSet::takeIn(Session& session, HostSettings& settings,
                                                        const std::set<std::string>& changing,
                                                        OnConflict rule) {
  // If nothing in the store changed since the last read or write here, the session is left as it
  // is and no conflicts are reported.
  Parameters stored = readAll();
  if (sameRows(stored, read_)) return {};
  ValueStore& values = session.values();
  const ValueMap here = values.all();
  HostSettings fromStore;
  // `loadFrom` overwrites session values, so on failure every value saved in `here` is set back
  // before rethrowing.
  try {
    fromStore = loadFrom(session, stored);
  } catch (...) {
    for (const auto& [name, value] : here) values.set(name, value);
    throw;
  }
  // The bus address is the plant's, not the data set's.
  fromStore.busAddress = settings_.busAddress;
  fromStore.busAddressFixed = settings_.busAddressFixed;
  // The store's values are kept before `mergeStored` changes the session; they become the base for
  // the next `takeIn`.
  const ValueMap fromStoreValues = values.all();
  std::vector<DataSetConflict> conflicts = mergeStored(values, here, values_, changing, rule);
  settings = mergedSettings(settings, settings_, fromStore);
  read_ = std::move(stored);
  values_ = fromStoreValues;
  settings_ = fromStore;
  return conflicts;
}

void PlantDeviceDataSet::recordDeviceWrites(const std::vector<DeviceWrite>& writes,
                                            const std::string& source) {
  if (writes.empty()) return;
  DataSetWrite write;
  for (const DeviceWrite& written : writes) {
    write.deviceWrites.push_back(
        {written.parameter, storedText(written.value), written.command, written.answer});
  }
  store_->writeDataSet(tag_, write, source);
  reread();
}

void PlantDeviceDataSet::save(const ValueStore& values, const HostSettings& settings,
                              const std::string& source, const DeviceContact* contact) {
  DataSetWrite write;
  // The device's answer goes with the value it was written for.
  std::map<std::string, const DeviceWrite*> sent;
  // Copying `writes` keeps the pointers in `sent` valid for the whole save. If one parameter was
  // written several times, the last write wins.
  std::vector<DeviceWrite> writes = contact ? contact->writes : std::vector<DeviceWrite>{};
  for (const DeviceWrite& written : writes) {
    if (written.parameter) sent[*written.parameter] = &written;
  }
  std::set<std::string> recorded;
  for (const auto& [name, value] : dataSetOf(values)) {
    const auto read = read_.find(name);
    // A value whose text equals the stored text is skipped. A parameter with no stored row yet
    // goes with no base value and base version 0.
    ParameterChange change{name, std::nullopt, 0, value, std::nullopt, std::nullopt};
    if (read != read_.end()) {
      if (read->second.value == value) continue;
      change.baseValue = read->second.value;
      change.baseVersion = read->second.rowVersion;
    }
    if (const auto it = sent.find(name); it != sent.end()) {
      change.command = it->second->command;
      change.answer = it->second->answer;
      recorded.insert(name);
    }
    write.changes.push_back(std::move(change));
  }
  // Device writes that were not attached to a change, including those with no parameter, are sent
  // on their own.
  for (const DeviceWrite& written : writes) {
    if (written.parameter && recorded.count(*written.parameter)) continue;
    write.deviceWrites.push_back(
        {written.parameter, storedText(written.value), written.command, written.answer});
  }
  // Marks are sent only where they differ: rows whose edited flag no longer matches, and edited
  // names that have no stored row yet.
  for (const auto& [name, parameter] : read_) {
    const bool edited = settings.edited.count(name) != 0;
    if (edited != parameter.edited) write.marks.emplace_back(name, edited);
  }
  for (const std::string& name : settings.edited) {
    if (!read_.count(name)) write.marks.emplace_back(name, true);
  }
  if (contact && contact->state) {
    write.state = contact->state;
  } else if (!settings.edited.empty() && (!write.changes.empty() || !write.marks.empty())) {
    write.state = kStateEditedOffline;
  }
  // The times say when the device was last reached with a transfer.
  const bool reached = contact && contact->state != kStateUnreachable;
  write.uploaded = reached && contact->kind == DeviceContact::Kind::Upload;
  write.downloaded = reached && contact->kind == DeviceContact::Kind::Download;
  // With no contact and nothing to send, the store is left untouched, but the current values still
  // become the base for `takeIn`.
  if (!contact && write.changes.empty() && write.marks.empty()) {
    remember(values, settings);
    return;
  }
  store_->writeDataSet(tag_, write, source);
  // What was written is what the next save compares with.
  reread();
  remember(values, settings);
}

}  // namespace host::plant

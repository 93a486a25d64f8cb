#include "host/core/plant/plant_device_data_set.h"

#include <nlohmann/json.hpp>

#include "host/core/plant/plant_data_set.h"
#include "host/core/project_file.h"

namespace host::plant {

PlantDeviceDataSet::PlantDeviceDataSet(std::unique_ptr<PlantStore> store, std::string tag)
    : store_(std::move(store)), tag_(std::move(tag)) {}

HostSettings PlantDeviceDataSet::load(Session& session) {
  const std::optional<PlantDevice> device = store_->device(tag_);
  if (!device) throw UsageError("no device '" + tag_ + "' in the plant");
  nlohmann::json section = nlohmann::json::object();
  read_.clear();
  store_->readDataSet(tag_, [&](const StoredParameter& parameter) {
    const nlohmann::json value = nlohmann::json::parse(parameter.value, nullptr, false);
    if (value.is_discarded()) {
      throw UsageError(tag_ + ": the stored value of " + parameter.name + " is no JSON");
    }
    section[parameter.name] = value;
    read_[parameter.name] = parameter;
  });
  for (const auto& [name, value] : checkedDataSetValues(tag_, section, session)) {
    session.values().set(name, value);
  }
  HostSettings settings;
  settings.busAddress = device->address;
  place_ = BusPlace{device->segment, device->address};
  return settings;
}

void PlantDeviceDataSet::save(const ValueStore& values, const HostSettings& /*settings*/,
                              const std::string& source) {
  std::vector<ParameterChange> changes;
  for (const auto& [name, value] : dataSetOf(values)) {
    const auto read = read_.find(name);
    if (read == read_.end()) {
      changes.push_back({name, std::nullopt, 0, value, std::nullopt, std::nullopt});
    } else if (read->second.value != value) {
      changes.push_back(
          {name, read->second.value, read->second.rowVersion, value, std::nullopt, std::nullopt});
    }
  }
  if (changes.empty()) return;
  store_->writeDataSet(tag_, changes, source, kStateEditedOffline);
  // What was written is what the next save compares with.
  read_.clear();
  store_->readDataSet(
      tag_, [this](const StoredParameter& parameter) { read_[parameter.name] = parameter; });
}

}  // namespace host::plant

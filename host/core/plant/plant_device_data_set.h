// A plant device's data set as the data set of a command (--plant DB --tag
// TAG in place of --project FILE): loaded from the database with each
// parameter's row version, checked as a project file's values are; saved as
// the parameters that changed since, each against the version it was read
// at, so that a parameter someone else changed meanwhile is refused
// (ParameterConflict, plant_store.h) rather than overwritten.
#pragma once

#include <map>
#include <memory>
#include <set>

#include "host/core/data_set_store.h"
#include "host/core/plant/plant_store.h"

namespace host::plant {

class PlantDeviceDataSet final : public DataSetStore {
 public:
  PlantDeviceDataSet(std::unique_ptr<PlantStore> store, std::string tag);

  HostSettings load(Session& session) override;
  void save(const ValueStore& values, const HostSettings& settings, const std::string& source,
            const DeviceContact* contact = nullptr) override;
  std::optional<BusPlace> busPlace() const override { return place_; }
  void recordDeviceWrites(const std::vector<DeviceWrite>& writes,
                          const std::string& source) override;

 private:
  void reread();

  std::unique_ptr<PlantStore> store_;
  std::string tag_;
  std::map<std::string, StoredParameter> read_;  // by UTF-8 name, as loaded
  std::optional<BusPlace> place_;
};

}  // namespace host::plant

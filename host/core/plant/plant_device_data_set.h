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

#include "host/core/data_set_merge.h"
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
  // One read of the data set; what changed since it was last read or
  // written here comes into the session.
  std::vector<DataSetConflict> takeIn(Session& session, HostSettings& settings,
                                      const std::set<std::string>& changing,
                                      OnConflict rule) override;
  std::string where() const override { return "the plant's data set of " + tag_; }

 private:
  using Parameters = std::map<std::string, StoredParameter>;
  Parameters readAll();
  void reread();
  // Sets the session's values from `parameters`; the edited marks.
  HostSettings loadFrom(Session& session, const Parameters& parameters);
  void remember(const ValueStore& values, const HostSettings& settings);

  std::unique_ptr<PlantStore> store_;
  std::string tag_;
  std::map<std::string, StoredParameter> read_;  // by UTF-8 name, as loaded
  std::optional<BusPlace> place_;
  // The values and marks as last read or written here, for takeIn.
  ValueMap values_;
  HostSettings settings_;
};

}  // namespace host::plant

// Where a device's offline data set lives: a project file (--project) or a
// device of the plant database (--plant DB --tag TAG). A command loads the
// data set into the session when it starts and, when it changed the data
// set, saves it when it ends.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/core/device_contact.h"
#include "host/core/host_items.h"
#include "host/core/session.h"

namespace host {

// Where a device sits on the plant's bus.
struct BusPlace {
  std::string segment;
  int address = 0;
};

class DataSetStore {
 public:
  virtual ~DataSetStore() = default;
  // Sets the session's values from the data set, every value through the
  // value checker; the host's settings. UsageError for a value refused, and
  // nothing is set then.
  virtual HostSettings load(Session& session) = 0;
  // Writes what changed since the load (values and edited marks) and, when
  // the command reached the device, what it found and wrote there (a store
  // that keeps no device state ignores it); `source` names the command for
  // the record.
  virtual void save(const ValueStore& values, const HostSettings& settings,
                    const std::string& source, const DeviceContact* contact = nullptr) = 0;
  // The device's segment and address, for a data set that knows them (after
  // load).
  virtual std::optional<BusPlace> busPlace() const { return std::nullopt; }
  // Puts on record the writes a command sent to the device without changing
  // the data set (a method's); a store that keeps no record ignores them.
  virtual void recordDeviceWrites(const std::vector<DeviceWrite>& writes,
                                  const std::string& source) {
    (void)writes;
    (void)source;
  }
};

}  // namespace host

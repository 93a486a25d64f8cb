// Where a device's offline data set lives: a project file (--project) or a
// device of the plant database (--plant DB --tag TAG). A command loads the
// data set into the session when it starts and, when it changed the data
// set, saves it when it ends.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/core/device_contact.h"
#include "host/core/host_items.h"
#include "host/core/session.h"

namespace host {

// A parameter changed both in the store and here since the store was last
// read or written (names UTF-8).
struct DataSetConflict {
  std::string name;
  std::optional<CDDCommonVariant> before;  // as last read or written
  std::optional<CDDCommonVariant> stored;  // the store's value now
  std::optional<CDDCommonVariant> here;    // the value changed here
};

// What a conflict found by takeIn leaves in the session.
enum class OnConflict {
  kTakeStored,  // the change here is refused: the stored value is taken
  kKeepHere,    // the change here was made already (on the device): it stays
};

// A save refused because someone else wrote a parameter it changes since
// it was read; nothing of it is written.
class StoredValueChanged : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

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

  // For an owner that keeps one session over many transactions (a server).
  // What a transaction holds from taking in to saving: a project file's
  // lock; nothing for a store that checks each parameter's version itself.
  struct Hold {
    virtual ~Hold() = default;
  };
  virtual std::unique_ptr<Hold> hold() { return nullptr; }
  // Reads the data set again and takes into the session and settings what
  // others wrote since this store last read or wrote it. `changing`
  // (Windows-1252 names) are about to change here or changed here since:
  // each of them the store changed too is a conflict, settled by `rule`.
  // UsageError for a data set that no longer loads (nothing is taken then).
  virtual std::vector<DataSetConflict> takeIn(Session& session, HostSettings& settings,
                                              const std::set<std::string>& changing,
                                              OnConflict rule) = 0;
  // Where the data set is, for a person: the project file, the plant's tag.
  virtual std::string where() const = 0;
};

}  // namespace host

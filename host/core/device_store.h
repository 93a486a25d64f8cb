// The simulated device behind `ddhost run`: the values it holds, by variable
// name, and the moves a bus command makes between it and the host's value
// store. A write followed by a read of the same parameter gives back what
// was written.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ddlib/ddlib.h"
#include "host/core/value_store.h"

namespace host {

// The variables, by item name, that a command's transaction 0 sends
// (request) and receives (reply), in the order of its data items.
struct CommandVariables {
  std::vector<std::string> request;
  std::vector<std::string> reply;
};

// Empty lists for a command without that transaction.
CommandVariables commandVariables(const CDDCommand& command);

class DeviceStore {
 public:
  // The device starts out holding the host's values.
  void seed(const ValueStore& values);
  void set(const std::string& name, const CDDCommonVariant& value) { values_[name] = value; }
  std::optional<CDDCommonVariant> get(const std::string& name) const;
  const std::map<std::string, CDDCommonVariant>& all() const { return values_; }

  // A write command: the request variables go from the host to the device.
  // Returns the names moved; a variable the host has no value for is skipped.
  std::vector<std::string> write(const CommandVariables& command, const ValueStore& host);
  // A read command: the reply variables come from the device to the host.
  // Returns the names moved; a variable the device holds nothing for is
  // skipped and keeps the host's value.
  std::vector<std::string> read(const CommandVariables& command, ValueStore& host) const;

 private:
  std::map<std::string, CDDCommonVariant> values_;
};

}  // namespace host

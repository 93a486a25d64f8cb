// What the edit cycle, the transfers and the comparison need of the device:
// send one command and learn which commands carry a variable. DeviceAccess
// answers it for the real path; tests put a recording stand-in behind it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/core/device_access.h"

namespace host {

class CommandPort {
 public:
  virtual ~CommandPort() = default;
  virtual CommandOutcome execute(const ItemEntry& command) = 0;
  virtual std::vector<const ItemEntry*> readCommandsOf(const std::string& variable) const = 0;
  virtual std::vector<const ItemEntry*> writeCommandsOf(const std::string& variable) const = 0;
  // Every command sent to the device from now on, also by methods the host
  // runs, is shown to `observer`; an empty function stops it.
  virtual void observe(std::function<void(const CommandOutcome&)> observer) { (void)observer; }
};

// The real path: the commands go through the host's DeviceAccess.
class DeviceAccessPort final : public CommandPort {
 public:
  explicit DeviceAccessPort(DeviceAccess& access) : access_(access) {}
  CommandOutcome execute(const ItemEntry& command) override { return access_.execute(command); }
  std::vector<const ItemEntry*> readCommandsOf(const std::string& variable) const override {
    return access_.readCommandsOf(variable);
  }
  std::vector<const ItemEntry*> writeCommandsOf(const std::string& variable) const override {
    return access_.writeCommandsOf(variable);
  }
  void observe(std::function<void(const CommandOutcome&)> observer) override {
    access_.observe(std::move(observer));
  }

 private:
  DeviceAccess& access_;
};

}  // namespace host

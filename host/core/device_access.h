// The host's way to the device: the directory read once, each block's slot
// and start index, a command's record encoded by its layout and sent as a
// DP-V1 PDU over a dpv1::Channel, the reply decoded into the value store,
// and the device's negative responses handled by the module's CommError_*
// settings.
//
// (Contract shared by the edit cycle, transfers and the web server; the
// implementation lands with the byte-level device.)
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/dpv1.h"
#include "host/core/session.h"

namespace host {

// A negative response of the device.
struct DeviceError {
  int code1 = 0;
  int code2 = 0;
  std::string text;  // e.g. "access denied (0xB6)"
};

// One command sent to the device and what came of it.
struct CommandOutcome {
  std::string command;  // item name (Windows-1252)
  int slot = 0;
  int index = 0;  // absolute
  dpv1::Pdu request;
  dpv1::Pdu response;
  std::optional<DeviceError> error;  // the device's negative response
  bool ignored = false;              // error set to "ignore" by CommError_*
  std::vector<std::string> moved;    // variables moved between host and device
  // The command did not do its work and the settings say to check it.
  bool failed() const { return error.has_value() && !ignored; }
};

class DeviceAccess {
 public:
  DeviceAccess(Session& session, dpv1::Channel& channel);
  DeviceAccess(const DeviceAccess&) = delete;
  DeviceAccess& operator=(const DeviceAccess&) = delete;
  ~DeviceAccess();

  // Sends a read or write command (by its operation) and moves its variables
  // between the session's value store and the record. Reports checked and
  // shown-ignored errors on the session's MessageSink.
  CommandOutcome execute(const ItemEntry& command);

  // The commands that read or write a variable, in catalogue order.
  std::vector<const ItemEntry*> readCommandsOf(const std::string& variable) const;
  std::vector<const ItemEntry*> writeCommandsOf(const std::string& variable) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace host

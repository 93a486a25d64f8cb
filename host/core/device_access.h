// The host's way to the device: the directory read once, each block's slot
// and start index, a command's record encoded by its layout and sent as a
// DP-V1 PDU over a dpv1::Channel, the reply decoded into the value store,
// and the device's negative responses handled by the module's CommError_*
// settings.
//
// Shared by the method services, the command line, the edit cycle, the
// transfers and the web server.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "device/dpv1.h"
#include "host/core/device_directory.h"
#include "host/core/session.h"

namespace host {

// A negative response of the device.
// code1 is -1 when no valid response came at all (no answer, a malformed
// one, a block or index the directory lacks); such errors are always checked.
struct DeviceError {
  int code1 = 0;
  int code2 = 0;
  std::string text;  // e.g. "access denied (0xB6)"
};

// Where a command's parameter lies on the device.
struct CommandAddress {
  int slot = 0;
  int index = 0;  // absolute: the block's start index + the command's index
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
  // shown-ignored errors on the session's MessageSink. The directory is read
  // on first use. Throws (nothing sent) when the item is no command, its
  // layout is unknown, or a value does not fit its field
  // (RecordEncodingError).
  CommandOutcome execute(const ItemEntry& command);

  // Called with the outcome of every command executed from now on (the
  // transfers learn what the actions sent); an empty function stops it.
  void observe(std::function<void(const CommandOutcome&)> observer);

  // The variables a read command decodes from a record of the device, in
  // record order; std::invalid_argument when the length does not match.
  std::vector<std::pair<std::string, CDDCommonVariant>> decode(
      const ItemEntry& readCommand, const std::vector<std::uint8_t>& record);
  // The command's slot and absolute index; nothing when the directory cannot
  // be read or lacks the block.
  std::optional<CommandAddress> addressOf(const ItemEntry& command);
  // The device's directory, read on first use; null when it cannot be read.
  const DeviceDirectory* directory();

  // How the delays after reads and writes are spent (tests record them).
  void setPause(std::function<void(int milliseconds)> pause);

  // The commands that read or write a variable, in catalogue order.
  std::vector<const ItemEntry*> readCommandsOf(const std::string& variable) const;
  std::vector<const ItemEntry*> writeCommandsOf(const std::string& variable) const;

 private:
  CommandOutcome send(const ItemEntry& command);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace host

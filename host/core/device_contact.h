// What a command on the device found and did, for a data set that keeps a
// device's state (a plant device, docs/plant.md): the state the device was
// left in and every write sent to it with the device's answer.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/core/edit_cycle.h"
#include "host/core/transfers.h"

namespace host {

// The states of a plant device, as `plant list` shows them.
inline constexpr char kStateInSync[] = "in sync";
inline constexpr char kStateEditedOffline[] = "edited offline";
inline constexpr char kStateDiffers[] = "differs";
inline constexpr char kStateUnreachable[] = "unreachable";
inline constexpr char kStateLocked[] = "locked";

// One write command sent to the device.
struct DeviceWrite {
  std::optional<std::string> parameter;   // UTF-8; none for a command that carries none
  std::optional<CDDCommonVariant> value;  // what was sent
  std::string command;                    // UTF-8
  std::string answer;                     // "ok" or the device's error
};

struct DeviceContact {
  enum class Kind { Upload, Download, Compare, Edit };
  Kind kind = Kind::Compare;
  // The state the device is left in; none: as it was.
  std::optional<std::string> state;
  std::vector<DeviceWrite> writes;
};

// The state after a contact: unreachable when no command got an answer,
// locked when the device denied a write (or its write lock kept a write from
// being sent), differs when a value did not move or compares unequal, edited
// offline while edited marks are left, else in sync.
std::string stateAfterContact(const std::vector<CommandOutcome>& commands, bool incomplete,
                              bool marksLeft, bool lockRefused = false);

// The write commands among `commands`, one row per parameter each sent.
std::vector<DeviceWrite> deviceWritesOf(Session& session,
                                        const std::vector<CommandOutcome>& commands);

DeviceContact transferContact(Session& session, const TransferResult& result, bool download,
                              const HostSettings& settings);
DeviceContact comparisonContact(const std::vector<ComparedParameter>& rows,
                                const std::vector<CommandOutcome>& commands,
                                const HostSettings& settings);
// An online edit: its writes; the state only when the device could not be
// reached or refused a write.
DeviceContact editContact(Session& session, const std::vector<EditOutcome>& outcomes);

}  // namespace host

// The --state file of `ddhost run`: the host's values and the simulated
// device's values as JSON, so that methods that belong together (a pre-edit
// and its post-edit action, say) can run as separate commands.
//
//   {"values": {"NAME": {"int": 5}, ...}, "device": {"NAME": {"int": 5}, ...}}
//
// Names and texts are UTF-8; values have the form of the --json output.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "host/core/device_store.h"
#include "host/core/session.h"

namespace host {

// Loads the file into the session's values and the device. Returns false,
// changing nothing, when the file does not exist; a path that is no regular
// file or cannot be read is refused (UsageError); the device is left alone
// when the file has no "device" section. Throws UsageError for a file that
// is no state file, names something that is no variable or holds a value the
// variable does not take (checked by the one value checker).
struct LoadedState {
  bool found = false;
  bool hadDevice = false;
};
LoadedState loadState(const std::string& path, Session& session, DeviceStore& device);

// Writes the file whole through writeFileAtomically (atomic_file.h). A run
// holds a FileLock on the file from its load to its save.
void saveState(const std::string& path, const ValueStore& values, const DeviceStore& device);

// The value of a {"int": 5}-style object; std::invalid_argument otherwise.
CDDCommonVariant variantFromJson(const nlohmann::json& value);

}  // namespace host

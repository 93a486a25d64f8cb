// The --state file of `ddhost run`: the host's values and the simulated
// device's memory as JSON, so that methods that belong together (a pre-edit
// and its post-edit action, say) can run as separate commands.
//
//   {"values": {"NAME": {"int": 5}, ...}, "device": {device file content}}
//
// Names and texts are UTF-8; values have the form of the --json output; the
// device part is the device file's form (host/core/local_device.h).
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "host/core/session.h"

namespace host {

// Loads the file's values into the session and hands back its device part
// (checked by whoever restores the device from it). Returns found = false,
// changing nothing, when the file does not exist; a path that is no regular
// file or cannot be read is refused (UsageError). Throws UsageError for a file that
// is no state file, names something that is no variable or holds a value the
// variable does not take (checked by the one value checker).
struct LoadedState {
  bool found = false;
  std::optional<nlohmann::json> device;  // the "device" section
};
LoadedState loadState(const std::string& path, Session& session);
// The same for the content of a file already read (`path` names it in errors).
LoadedState loadStateText(const std::string& path, const std::string& content, Session& session);

// Writes the file whole through writeFileAtomically (atomic_file.h). A run
// holds a FileLock on the file from its load to its save.
void saveState(const std::string& path, const ValueStore& values, const nlohmann::json& device);

// The value of a {"int": 5}-style object; std::invalid_argument otherwise.
CDDCommonVariant variantFromJson(const nlohmann::json& value);

}  // namespace host

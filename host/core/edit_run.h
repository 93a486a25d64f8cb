// The edit cycle as ddhost runs it for a command or a page: online over the
// device's access; offline (no device) with the edit actions' own commands
// sent to a device of factory data that is thrown away afterwards. The
// actions' dialogs take their defaults, as nobody can answer them here.
#pragma once

#include <string>
#include <vector>

#include "host/core/device_access.h"
#include "host/core/edit_cycle.h"

namespace host {

std::vector<EditOutcome> runEdits(Session& session, HostSettings& settings, DeviceAccess* online,
                                  const std::vector<EditRequest>& requests,
                                  const std::string& language);

}  // namespace host

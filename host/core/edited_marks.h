// Which parameters of the data set are edited and not yet on the device
// (HostSettings::edited, kept in the project file): marked by offline edits
// and imports, cleared when the value goes to the device or comes from it.
#pragma once

#include <vector>

#include "host/core/edit_cycle.h"
#include "host/core/host_items.h"
#include "host/core/transfers.h"

namespace host {

// Offline every device parameter (a variable a command carries) an edit
// changed is marked; online the device took the edited value and what
// changed was read back from it.
void noteEdits(Session& session, HostSettings& settings, const std::vector<EditOutcome>& outcomes,
               bool online);

// Upload reads the values it moved from the device, download writes them.
void noteTransfer(HostSettings& settings, const TransferResult& result);

}  // namespace host

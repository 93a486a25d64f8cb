// The --json forms of the commissioning results, shared by the command line
// (`edit`, `upload`, `download`, `compare`) and the web API.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "host/core/edit_cycle.h"
#include "host/core/transfers.h"

namespace host {

// {name, accepted, refusal, actions: [{method, result}], dataSet: [{name,
//  before, after}], device: [{command, slot, index, error, ignored, values}]}
nlohmann::json editOutcomeJson(Session& session, const EditOutcome& outcome);

// {actions, moved, commands: [{command, slot, index, error, ignored, moved}], errors}
nlohmann::json transferResultJson(const TransferResult& result);

// [{name, label, offline, device, differs[, error]}]
nlohmann::json comparisonJson(const std::vector<ComparedParameter>& rows);

}  // namespace host

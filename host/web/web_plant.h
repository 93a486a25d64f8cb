// The plant view of `ddhost --plant DB serve`: the devices of the plant and
// a device's history, read-only. Each answer opens the plant and reads it
// in one read transaction: nothing is kept between requests.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "host/core/session.h"

namespace host::web {

struct PlantSource {
  std::string where;  // a SQLite file or a postgresql:// URL
  std::string user;   // who is asking; the store signs nothing on a read
};

inline constexpr int kHistoryPageRows = 200;
inline constexpr int kMostHistoryPageRows = 1000;

// {"segments": [...], "states": [...], "devices": [...]} with the devices in
// segment and address order, only of `segment` and in `state` when given.
// UsageError for an ill-formed segment or an unknown state.
nlohmann::json plantDevicesJson(const PlantSource& plant, const std::optional<std::string>& segment,
                                const std::optional<std::string>& state);

// {"tag", "device": {...} or null, "rows": [...] newest first, "more"}: at
// most `limit` rows older than the row `before` (none: the newest), "more"
// when older rows are left. UsageError for an ill-formed tag, NotFound for
// a tag that has neither a device nor history.
// Whether the plant has a device of that tag; UsageError for an ill-formed
// tag.
bool plantHasDevice(const PlantSource& plant, const std::string& tag);

nlohmann::json plantHistoryJson(const PlantSource& plant, const std::string& tag,
                                std::optional<long long> before, int limit);

// Beside each row's parameter name its `label` in `language`, as the
// module names it; a name the module's catalogue lacks gets none. Beside a
// variable's stored values `shownOld` and `shownNew` as the device page
// shows them, with `oldNotAllowed` / `newNotAllowed` (the English reason)
// for a value a person could not enter; beside a device write's command and
// answer `shownCommand` (by what it writes) and `shownAnswer`.
void addParameterLabels(nlohmann::json& history, Session& session, const std::string& language);

}  // namespace host::web

// The JSON the page's resources answer with, built from the host state by
// the core's views (parameters, menus, device reads). Each runs with the
// session held (WebHost::withSession).
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/web/web_host.h"

namespace host::web {

// The catalogue entry of a UTF-8 name; NotFound without one.
const ItemEntry& itemNamed(Session& session, const std::string& name);

// A menu by name, the host's communication menu included; NotFound for
// no menu.
nlohmann::json menuNamed(HostState& state, const std::string& name, const std::string& language);

// The parameter views of the named variables (UTF-8), with the device's
// values read now beside them when `online`.
nlohmann::json valuesView(HostState& state, const std::vector<std::string>& names, bool online,
                          const std::string& language);

// {name, kind, label, help, valid}
nlohmann::json methodView(Session& session, const ItemEntry& entry, const std::string& language);

// The diagnosis and the process value as the device reports them now.
nlohmann::json diagnosisView(HostState& state, const std::string& language);

// What the device says of itself now (revisions, tag) and the host's bus
// address: {softwareRevision, hardwareRevision, tag, busAddress}.
nlohmann::json deviceFacts(HostState& state, const std::string& language);

}  // namespace host::web

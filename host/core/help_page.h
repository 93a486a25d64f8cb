// The device's help page: one HTML file for people, made from what the
// module says (identity, blocks, parameters, menus, procedures), so it grows
// with the module's description of the device.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "host/core/session.h"

namespace host {

// `info` is the module's identity as moduleInfoJson gives it.
std::string helpPageHtml(Session& session, const nlohmann::json& info, const std::string& language);

// Text made safe to stand in HTML: & < > " escaped, line breaks kept.
std::string htmlText(const std::string& utf8);

}  // namespace host

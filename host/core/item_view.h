// What a user interface shows of the device's items, calculated by the
// module now: a parameter with its editor facts (type, limits, choices,
// access, validity) and its values offline and in the device, and a menu as
// a tree with the presentation its name's kind suggests. The web page draws
// these as they come; it knows nothing of the device itself.
#pragma once

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "host/core/device_store.h"
#include "host/core/session.h"

namespace host {

// How a menu is presented, from its name's kind prefix: "tabs" (a tab
// tree's root), "tab", "page", "group", "window", "dialog", "bar", "list"
// (the parameter lists for upload and download) or "menu".
std::string menuPresentation(const std::string& menuName);

struct ViewSources {
  Session& session;
  const DeviceStore* device = nullptr;                    // the device's values, when there is one
  const std::set<std::string>* changedOffline = nullptr;  // names edited, not yet written
  std::string language = "en";
};

// {name, label, accessKey, help, unit, type, size, min, max, enumerators,
//  bits, valid, writable, reason, value, text, shownValue, device: {value,
//  text, shownValue}, changedOffline, differsFromDevice}
nlohmann::json parameterView(const ViewSources& sources, const ItemEntry& variable);

// The menu and its submenus: every node {name, kind, label, accessKey,
// valid, readOnly}, menus add access, presentation and items; variables
// their type code; a menu met again on its own path is not expanded.
nlohmann::json menuView(const ViewSources& sources, const ItemEntry& menu);

// The text of every set bit of a bit-enumerated variable, in bit order:
// [{bit, text, help}].
nlohmann::json setBitsView(const ViewSources& sources, const ItemEntry& variable,
                           const CDDCommonVariant& value);

}  // namespace host

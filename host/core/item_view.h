// What a user interface shows of the device's items, calculated by the
// module now: a parameter with its editor facts (type, limits, choices) and
// the effective access, range and shown value that `ddhost params` gives,
// with the device's value beside it when it was read; a menu as the tree
// `ddhost menu` builds, with the presentation its name's kind suggests. The
// web page draws these as they come; it knows nothing of the device itself.
#pragma once

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "host/core/host_items.h"
#include "host/core/menu_tree.h"
#include "host/core/session.h"
#include "host/core/transfers.h"

namespace host {

// How a menu is presented, from its name's kind prefix: "tabs" (a tab
// tree's root), "tab", "page", "group", "window", "dialog", "bar", "list"
// (the parameter lists for upload and download) or "menu".
std::string menuPresentation(const std::string& menuName);

struct ViewSources {
  Session& session;
  const DeviceReading* device = nullptr;  // the device's values read just now, when online
  const std::set<std::string>* changedOffline = nullptr;  // UTF-8 names edited, not yet written
  std::string language = "en";
};

// {name, label, accessKey, help, unit, type, size, min, max, enumerators,
//  bits, valid, writable, reason, allowed, value, text, shownValue,
//  changedOffline, device: {value, text, shownValue}, deviceError,
//  dependsOn (what decides a lock), validWhen ([{name, label, values}]),
//  differsFromDevice}
nlohmann::json parameterView(const ViewSources& sources, const ItemEntry& variable);

// The same for the host's own bus address (__TSR__BusAddress).
nlohmann::json busAddressView(Session& session, const HostSettings& settings,
                              const std::string& language);

// The tree in the form of `ddhost --json menu` (effective access included),
// each node's label as a person sees it (no accelerator marks, readable
// fallback) with its accessKey; menus add presentation and validity,
// methods their validity and help.
nlohmann::json menuView(Session& session, const MenuNode& tree);

// The text of every set bit of a bit-enumerated variable, in bit order:
// [{bit, text, help}].
nlohmann::json setBitsView(Session& session, const ItemEntry& variable,
                           const CDDCommonVariant& value, const std::string& language);

}  // namespace host

// The items the module names but leaves to the host to supply: the device's
// bus address and a communication menu around it.
#pragma once

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "host/core/menu_tree.h"
#include "host/core/session.h"

namespace host {

inline constexpr char kBusAddressName[] = "__TSR__BusAddress";
inline constexpr char kCommunicationMenuName[] = "__TSR__CommunicationMenu";
inline constexpr int kDefaultBusAddress = 126;
inline constexpr int kHighestBusAddress = 126;

// The host's data of one device beside the module's variables.
struct HostSettings {
  int busAddress = kDefaultBusAddress;
  // The parameters edited in the data set and not yet written to the device
  // (UTF-8 names): a download writes them, compare shows them.
  std::set<std::string> edited;
  // Why the bus address is not the host's to change (a plant device's is
  // its address in the plant); empty: it is.
  std::string busAddressFixed;
};

// The bus address a text gives; UsageError
// "__TSR__BusAddress: 127 is outside 0..126" otherwise.
int busAddressFromText(const std::string& text);
// The same check for a number that arrived typed (project files).
int checkedBusAddress(long long address);

// The host's menu: the bus address, then the module's communication
// parameters and error handling dialogs.
MenuNode communicationMenu(Session& session, const HostSettings& settings,
                           const std::string& language);

// What `info` adds about the items the host supplies.
nlohmann::json hostItemsJson(const HostSettings& settings);

}  // namespace host

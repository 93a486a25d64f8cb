/*
 * Supplies the items the host owns rather than the module: it parses and range-checks a bus
 * address, builds a communication menu node that puts the bus address variable first and then
 * whichever of the module's communication dialogs the session can find, and describes both items
 * as JSON. The menu and the JSON both read the bus address from the same HostSettings, and both
 * take the dialog names from the kCommunicationDialogs table.
 */
#include "host/core/host_items.h"

#include <cerrno>
#include <cstdlib>

#include "host/core/errors.h"
#include "host/core/host_words.h"

namespace host {

namespace {

// The module's menus the communication menu gathers.
constexpr const char* kCommunicationDialogs[] = {"OfflineDialog_Communication_Params",
                                                 "OfflineDialog_CommErrorHandling"};

// Builds the bus address as a variable node whose value and shown text both come from
// settings.busAddress, so the two always agree; effective access is left default-constructed.
MenuNode busAddressNode(const HostSettings& settings, const std::string& language) {
  MenuNode node;
  node.name = kBusAddressName;
  node.kindCode = DDKIND_VARIABLE;
  node.label = hostWord(language, "Bus address");
  node.value = CDDCommonVariant(settings.busAddress);
  node.shownValue = std::to_string(settings.busAddress);
  node.effective = EffectiveAccess{};
  return node;
}

}  // namespace

// Accepts exactly 0..kHighestBusAddress (126), so for example 127 or -1 throws UsageError; the
// cast to int cannot lose digits once that check has passed.
int checkedBusAddress(long long address) {
  if (address < 0 || address > kHighestBusAddress) {
    throw UsageError(std::string(kBusAddressName) + ": " + std::to_string(address) +
                     " is outside 0.." + std::to_string(kHighestBusAddress));
  }
  return static_cast<int>(address);
}

int busAddressFromText(const std::string& text) {
  // strtoll sets errno only on failure, so errno is cleared first to tell an overflow (ERANGE)
  // from a stale value.
  errno = 0;
  char* end = nullptr;
  const long long address = std::strtoll(text.c_str(), &end, 10);
  // Rejects empty text, overflow and trailing characters: "12a" and "12 " fail, while strtoll
  // itself skips leading blanks and takes a sign, so " 12" passes and "-1" reaches the range
  // check.
  if (text.empty() || errno != 0 || end == nullptr || *end != '\0') {
    throw UsageError(std::string(kBusAddressName) + ": '" + text + "' is no number 0.." +
                     std::to_string(kHighestBusAddress));
  }
  return checkedBusAddress(address);
}

// The bus address comes first, then the dialogs in table order; a dialog the session does not find
// is skipped, not shown empty.
MenuNode communicationMenu(Session& session, const HostSettings& settings,
                           const std::string& language) {
  MenuNode menu;
  menu.name = kCommunicationMenuName;
  menu.kindCode = DDKIND_MENU;
  menu.label = hostWord(language, "Communication");
  menu.access = DDACCESS_OFFLINE;
  menu.children.push_back(busAddressNode(settings, language));
  for (const char* name : kCommunicationDialogs) {
    if (const ItemEntry* dialog = session.find(name)) {
      menu.children.push_back(buildMenuTree(session, *dialog, language));
    }
  }
  return menu;
}

// Unlike communicationMenu, this lists both dialog names whether or not the module has them; the
// range text is built from kHighestBusAddress, giving "0..126".
nlohmann::json hostItemsJson(const HostSettings& settings) {
  return {{kCommunicationMenuName,
           {{"kind", "menu"},
            {"items", {kBusAddressName, kCommunicationDialogs[0], kCommunicationDialogs[1]}}}},
          {kBusAddressName,
           {{"kind", "variable"},
            {"value", {{"int", settings.busAddress}}},
            {"range", "0.." + std::to_string(kHighestBusAddress)},
            {"default", kDefaultBusAddress}}}};
}

}  // namespace host

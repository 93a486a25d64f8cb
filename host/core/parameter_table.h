// The device's parameters as a commissioning engineer looks them up: per
// block, each variable with its label, value, effective access, what it
// allows and where it lives (block, slot, index). `ddhost params` prints it;
// the web page shows the same rows.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/core/device_access.h"
#include "host/core/effective_access.h"
#include "host/core/menu_tree.h"
#include "host/core/session.h"

namespace host {

// Where a device parameter lives, from the commands that carry it.
struct ParameterAddress {
  std::string block;         // block item name, e.g. "physical_block"
  long relativeIndex = -1;   // the commands' index inside the block
  std::string readCommand;   // first read command, "" when none
  std::string writeCommand;  // first write command, "" when none
  std::string addressedBy;   // the command the block and index are taken from
};

// Every variable a command carries, with its address (names in
// Windows-1252).
std::map<std::string, ParameterAddress> parameterAddresses(Session& session);

// The variables that make up the device's parameter set: carried by a
// command, without the host's identity copies and placeholders (__TSR__...).
// In catalogue order.
std::vector<const ItemEntry*> deviceParameters(Session& session);

struct ParameterRow {
  std::string name;                       // UTF-8
  std::string label;                      // in the chosen language
  std::optional<CDDCommonVariant> value;  // the data set's
  std::string shownValue;                 // with unit or enumerator text
  std::string deviceError;                // online: why the device gave no value
  // Why the value is not allowed (a value the device reported, --set or a
  // stored file gave); nothing when it is.
  std::optional<std::string> notAllowed;
  EffectiveAccess access;
  std::string allowed;  // range, choices or length; "" for none
  std::string block;    // "" for a variable of the host alone
  long relativeIndex = -1;
  std::optional<int> slot;           // from the device's directory
  std::optional<int> absoluteIndex;  // block start index + relative index
};

struct ParameterBlock {
  std::string block;  // block item name, or "host" for host-side variables
  std::vector<ParameterRow> rows;
};

// The variables under `menu` (each once, with the menu's read-only mark of
// its first place), or every device parameter when `menu` is null; grouped
// by block in the order the blocks first appear. With a device (online)
// the rows' variables and what they depend on are read from the device, and
// access, reasons and ranges are those at the device's values; each
// row's slot and absolute index come from the device's directory (through
// the command that carries the variable). Without one (offline) the rows
// hold for the data set and the places stay unknown.
std::vector<ParameterBlock> parameterTable(Session& session, const ItemEntry* menu,
                                           const std::string& language,
                                           DeviceAccess* device = nullptr);
// The same for a menu tree already built (the host's own menus).
std::vector<ParameterBlock> parameterTable(Session& session, const MenuNode& tree,
                                           const std::string& language,
                                           DeviceAccess* device = nullptr);

// `deviceReached` false adds a line saying that slots and absolute indices
// are unknown without the device's directory (offline).
std::string renderParameterTable(const std::vector<ParameterBlock>& table,
                                 bool deviceReached = true);
// `params --json`: the blocks with their rows, the text with its final new
// line.
std::string parameterTableJson(const std::vector<ParameterBlock>& table);

}  // namespace host

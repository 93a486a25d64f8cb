/*
 * Builds the parameter table: which command block carries each variable, its data-set value,
 * access and allowed values and, with a device, its slot and absolute index. parameterAddresses
 * walks the session's command relations once and records, for each variable, its block and
 * relative index and its first read and first write command; deviceParameters and the table both
 * rest on that map. parameterTable gathers variables from a menu tree or from all device
 * parameters. rowsOf reads them from the device when one is reachable, calculates each row and
 * groups the rows by block in first-seen order. renderParameterTable prints aligned text per
 * block, and parameterTableJson streams the same rows as JSON.
 */
#include "host/core/parameter_table.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "host/core/command_port.h"
#include "host/core/host_items.h"
#include "host/core/json_output.h"
#include "host/core/json_writer.h"
#include "host/core/menu_tree.h"
#include "host/core/text.h"
#include "host/core/transfers.h"
#include "host/core/value_check.h"
#include "host/core/value_overlay.h"
#include "host/core/variable_text.h"

namespace host {

namespace {

bool isHostCopy(const std::string& name) {
  // Names beginning with "__TSR__" are host copies; rfind from position 0 tests only that prefix.
  return name.rfind("__TSR__", 0) == 0;
}

// The variables of a menu tree, first place first.
void collectVariables(const MenuNode& node, std::vector<const MenuNode*>& found,
                      std::set<std::string>& seen) {
  for (const MenuNode& child : node.children) {
    // Depth-first with each parent before its subtree; a name met again later is skipped, so its
    // first place in menu order wins.
    if (child.kindCode == DDKIND_VARIABLE && seen.insert(child.name).second) {
      found.push_back(&child);
    }
    // The walk goes into every child, variable or not.
    collectVariables(child, found, seen);
  }
}

// A row of an item the host supplies itself (the bus address).
ParameterRow hostRow(const MenuNode& node) {
  ParameterRow row;
  row.name = node.name;
  row.label = node.label;
  row.value = node.value;
  row.shownValue = node.shownValue;
  // Without an effective access the row keeps ParameterRow's default access.
  if (node.effective) row.access = *node.effective;
  row.allowed = "0.." + std::to_string(kHighestBusAddress);
  return row;
}

constexpr size_t kAllowedWidth = 48;

// Counts UTF-8 characters rather than bytes by skipping continuation bytes 10xxxxxx: "é" is two
// bytes but one column.
size_t columns(const std::string& text) {
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string padded(const std::string& text, size_t width) {
  // Text already at or beyond the width comes back unpadded.
  return text + std::string(width > columns(text) ? width - columns(text) : 0, ' ');
}

// Long choice lists are cut for the table; --json has them whole.
std::string shortened(const std::string& text, size_t width) {
  if (columns(text) <= width) return text;
  std::string cut;
  size_t used = 0;
  for (char c : text) {
    // Keeps width - 1 characters so the ellipsis fills the last column: with width 48, a 60-column
    // text becomes 47 characters plus "…". A character's continuation bytes are copied with it, so
    // no character is split.
    if ((c & 0xC0) != 0x80 && ++used > width - 1) break;
    cut += c;
  }
  return cut + "…";
}

std::string slotText(const ParameterRow& row) {
  // An empty block marks a host row, shown as "host"; a device row without a known slot shows "-".
  if (row.block.empty()) return "host";
  return row.slot ? std::to_string(*row.slot) : "-";
}

// The absolute index with the block's relative index after it.
std::string indexText(const ParameterRow& row) {
  if (row.block.empty()) return "";
  // Absolute 120 and relative 5 give "120 (+5)"; with no absolute index the first part is "-".
  return (row.absoluteIndex ? std::to_string(*row.absoluteIndex) : "-") + " (+" +
         std::to_string(row.relativeIndex) + ")";
}

// Slot and absolute index of the command that carries the variable, from
// the device's directory.
void placeOnDevice(Session& session, DeviceAccess& device, const ParameterAddress& address,
                   ParameterRow& row) {
  const ItemEntry* entry = session.find(address.addressedBy);
  // Needs both the addressing command's entry and a block; otherwise slot and index stay unset.
  if (entry == nullptr || address.block.empty()) return;
  try {
    if (const auto where = device.addressOf(*entry)) {
      row.slot = where->slot;
      row.absoluteIndex = where->index;
    }
  } catch (const std::exception&) {
    // A command the host cannot plan (no layout) leaves its place unknown;
    // the rest of the table still stands.
  }
}

}  // namespace

std::map<std::string, ParameterAddress> parameterAddresses(Session& session) {
  Trace::Suspend quiet(session.trace());
  std::map<std::string, ParameterAddress> addresses;
  for (const CommandRelation& relation : session.relations()) {
    const ItemEntry* entry = session.find(relation.command);
    if (entry == nullptr) continue;
    std::shared_ptr<CDDObject> holder;
    const CDDCommand& command = *session.calculatedForReading(*entry, holder).CastToCommand();
    const bool writes = command.getOperation() == DDOPERATION_WRITE;
    // A write command counts through its request variables, any other command through its reply
    // variables.
    for (const std::string& name : writes ? relation.request : relation.reply) {
      ParameterAddress& address = addresses[name];
      // Until some command gives a block, each command naming the variable rewrites its relative
      // index and addressedBy; the first command with a block fixes all three.
      if (address.block.empty()) {
        if (command.getBlock())
          address.block = command.getBlock()->getcDefinition()->getName().bytes();
        if (command.getIndex()) address.relativeIndex = command.getIndex()->getIndex();
        address.addressedBy = entry->name;
      }
      std::string& first = writes ? address.writeCommand : address.readCommand;
      // The first read command and the first write command are kept separately in the same way.
      if (first.empty()) first = entry->name;
    }
  }
  return addresses;
}

namespace {

std::vector<const ItemEntry*> deviceParametersOf(
    Session& session, const std::map<std::string, ParameterAddress>& addresses) {
  std::vector<const ItemEntry*> parameters;
  for (const ItemEntry& entry : session.items()) {
    // A device parameter is a variable that some command carries and that is no host copy; the
    // order follows session.items().
    if (entry.kindCode == DDKIND_VARIABLE && addresses.count(entry.name) &&
        !isHostCopy(entry.name)) {
      parameters.push_back(&entry);
    }
  }
  return parameters;
}

}  // namespace

std::vector<const ItemEntry*> deviceParameters(Session& session) {
  return deviceParametersOf(session, parameterAddresses(session));
}

namespace {

void addRow(std::vector<ParameterBlock>& table, ParameterRow row) {
  // Rows without a block go to the group "host"; groups keep the order in which their first row
  // arrived and are found by linear search.
  const std::string group = row.block.empty() ? "host" : row.block;
  auto it = std::find_if(table.begin(), table.end(),
                         [&](const ParameterBlock& b) { return b.block == group; });
  if (it == table.end()) it = table.insert(table.end(), ParameterBlock{group, {}});
  it->rows.push_back(std::move(row));
}

// A variable of the table with the read-only mark of its menu.
struct TableVariable {
  const ItemEntry* entry;
  bool menuReadOnly;
};

// The rows of the variables; `addresses` as parameterAddresses() gives them.
std::vector<ParameterBlock> rowsOf(Session& session, const std::vector<TableVariable>& variables,
                                   const std::vector<const MenuNode*>& hostItems,
                                   const std::map<std::string, ParameterAddress>& addresses,
                                   const std::string& language, DeviceAccess* device) {
  std::optional<DeviceReading> reading;
  // The device is read only when it has a directory; one reading covers all variables, with the
  // names withConditions adds.
  if (device != nullptr && device->directory() != nullptr) {
    DeviceAccessPort port(*device);
    std::vector<std::string> names;
    for (const TableVariable& variable : variables) names.push_back(variable.entry->name);
    reading = readFromDevice(session, port, withConditions(session, port, names));
  }
  // The data set's values are shown; what the module calculates holds for
  // the device's.
  std::vector<std::optional<CDDCommonVariant>> dataSet;
  dataSet.reserve(variables.size());
  for (const TableVariable& variable : variables)
    dataSet.push_back(session.values().get(variable.entry->name));
  std::optional<ValueOverlay> atDevice;
  // Its lifetime spans every row's calculation below.
  if (reading) atDevice.emplace(session.values(), reading->values);
  Trace::Suspend quiet(session.trace());
  std::vector<ParameterBlock> table;
  KeptDeciders deciders;  // the values stay as they are for every row
  // Host rows go in first, so the "host" group leads whenever host items exist.
  for (const MenuNode* node : hostItems) addRow(table, hostRow(*node));
  for (size_t i = 0; i < variables.size(); ++i) {
    const ItemEntry& entry = *variables[i].entry;
    const std::string& name = entry.name;
    // One calculation for the row: its texts, its type and its handling.
    const CalculatedVariable calculated = calculateAsking(session, entry);
    const CDDVariable& variable = calculated.variable();
    ParameterRow row;
    row.name = cp1252ToUtf8(name);
    if (variable.getLabel()) row.label = displayText(variable.getLabel()->bytes(), language);
    row.value = std::move(dataSet[i]);
    // A variable with no data-set value gets no shown value and no not-allowed reason.
    if (row.value) {
      row.shownValue = shownValue(variable, *row.value, language);
      row.notAllowed = notAllowedReason(variable.getTypeInfo(), *row.value);
    }
    if (reading) {
      // Only variables the reading failed on get a deviceError; the rest keep it empty.
      if (const auto error = reading->errors.find(name); error != reading->errors.end())
        row.deviceError = error->second;
    }
    row.access =
        effectiveAccess(session, entry, calculated, variables[i].menuReadOnly, language, deciders);
    row.allowed = allowedValues(variable, language);
    const auto address = addresses.find(name);
    // A variable no command carries keeps an empty block and so lands in the "host" group.
    if (address != addresses.end()) {
      row.block = address->second.block;
      row.relativeIndex = address->second.relativeIndex;
      // Slot and absolute index are filled only with a device; without one both stay unset and
      // print as "-".
      if (device != nullptr) placeOnDevice(session, *device, address->second, row);
    }
    addRow(table, std::move(row));
  }
  return table;
}

}  // namespace

std::vector<ParameterBlock> parameterTable(Session& session, const MenuNode& tree,
                                           const std::string& language, DeviceAccess* device) {
  std::vector<const MenuNode*> nodes;
  std::set<std::string> seen;
  collectVariables(tree, nodes, seen);
  std::vector<TableVariable> variables;
  std::vector<const MenuNode*> hostItems;
  for (const MenuNode* node : nodes) {
    std::string name;
    try {
      // Menu names are UTF-8; a name that does not convert to Windows-1252 is dropped from the
      // table.
      name = utf8ToCp1252(node->name);
    } catch (const std::invalid_argument&) {
      continue;
    }
    if (const ItemEntry* entry = session.find(name)) {
      variables.push_back({entry, node->readOnly});
    } else if (node->name == kBusAddressName) {
      hostItems.push_back(node);
    }
  }
  return rowsOf(session, variables, hostItems, parameterAddresses(session), language, device);
}

std::vector<ParameterBlock> parameterTable(Session& session, const ItemEntry* menu,
                                           const std::string& language, DeviceAccess* device) {
  if (menu != nullptr) {
    return parameterTable(session, buildMenuTree(session, *menu, language), language, device);
  }
  const auto addresses = parameterAddresses(session);
  std::vector<TableVariable> variables;
  // Without a menu every device parameter is listed, none marked read-only by a menu, and one
  // address map serves both the selection and the rows.
  for (const ItemEntry* entry : deviceParametersOf(session, addresses))
    variables.push_back({entry, false});
  return rowsOf(session, variables, {}, addresses, language, device);
}

std::string renderParameterTable(const std::vector<ParameterBlock>& table, bool deviceReached) {
  std::ostringstream out;
  int total = 0;
  int closed = 0;
  int notAllowed = 0;
  for (const ParameterBlock& block : table) {
    std::vector<std::vector<std::string>> lines;
    lines.push_back({"name", "label", "value", "access", "allowed", "slot", "index"});
    for (const ParameterRow& row : block.rows) {
      lines.push_back({row.name, row.label, markedValue(row.shownValue, row.notAllowed),
                       row.access.writable ? "read-write" : row.access.humanReason(),
                       shortened(row.allowed, kAllowedWidth), slotText(row), indexText(row)});
      ++total;
      if (!row.access.writable) ++closed;
      if (row.notAllowed) ++notAllowed;
    }
    // Column widths are per block, taken from the header and every row in UTF-8 characters.
    std::vector<size_t> widths(lines.front().size(), 0);
    for (const auto& line : lines) {
      for (size_t i = 0; i < line.size(); ++i) widths[i] = std::max(widths[i], columns(line[i]));
    }
    out << (block.block == "host" ? "host (kept by the host, not on the device)" : block.block)
        << "\n";
    for (const auto& line : lines) {
      std::string text = " ";
      // Each cell is padded to one past its column's widest text and preceded by a space, so
      // columns stand at least two spaces apart.
      for (size_t i = 0; i < line.size(); ++i) text += " " + padded(line[i], widths[i] + 1);
      // Trailing spaces are cut; a line whose cells are all empty becomes empty, since npos + 1
      // wraps to 0.
      text.erase(text.find_last_not_of(' ') + 1);
      out << text << "\n";
    }
    out << "\n";
  }
  // The totals cover all blocks together.
  out << total << " variables; " << closed << " cannot be written";
  if (notAllowed > 0) out << "; " << notAllowed << " hold a value that is not allowed";
  out << "\n";
  if (!deviceReached) {
    out << "offline: without the device's directory, slots and absolute indices are unknown"
           " (the block's relative index is shown)\n";
  }
  return out.str();
}

// Streamed in the bytes of the rows' document dump(2) would give: each
// row's keys in nlohmann's sorted order.
std::string parameterTableJson(const std::vector<ParameterBlock>& table) {
  std::string text;
  {
    // The writer's scope closes before the trailing newline is appended, giving dump's text
    // followed by a newline.
    JsonWriter out(text);
    const auto optionalInt = [&out](const std::optional<int>& value) {
      if (value) {
        out.integer(*value);
      } else {
        out.null();
      }
    };
    out.beginArray();
    for (const ParameterBlock& block : table) {
      out.beginObject();
      out.key("block");
      out.utf8Text(block.block);
      out.key("parameters");
      out.beginArray();
      for (const ParameterRow& row : block.rows) {
        out.beginObject();
        // Keys go in sorted order by hand: allowed, block, deviceError, index, label, name,
        // not_allowed, reason, relativeIndex, shownReason, shownValue, slot, valid, value,
        // writable. A new key must take its sorted place, and deviceError and not_allowed appear
        // only when set.
        out.key("allowed");
        out.utf8Text(row.allowed);
        out.key("block");
        // Each row repeats its group's name, so host rows carry "host".
        out.utf8Text(block.block);
        if (!row.deviceError.empty()) {
          out.key("deviceError");
          out.utf8Text(row.deviceError);
        }
        out.key("index");
        optionalInt(row.absoluteIndex);
        out.key("label");
        out.utf8Text(row.label);
        out.key("name");
        out.utf8Text(row.name);
        if (row.notAllowed) {
          out.key("not_allowed");
          out.utf8Text(*row.notAllowed);
        }
        out.key("reason");
        out.utf8Text(row.access.reason);
        out.key("relativeIndex");
        out.integer(row.relativeIndex);
        out.key("shownReason");
        out.utf8Text(row.access.shownReason);
        out.key("shownValue");
        out.utf8Text(row.shownValue);
        out.key("slot");
        optionalInt(row.slot);
        out.key("valid");
        out.boolean(row.access.valid);
        out.key("value");
        if (row.value) {
          writeVariant(out, *row.value);
        } else {
          out.null();
        }
        out.key("writable");
        out.boolean(row.access.writable);
        out.endObject();
      }
      out.endArray();
      out.endObject();
    }
    out.endArray();
  }
  text += '\n';
  return text;
}

}  // namespace host

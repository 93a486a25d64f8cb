/*
 * Keeps the simulated device's values in a map by variable name and moves values between it and a
 * ValueStore the way a bus command would. commandVariables finds a command's transaction 0 and
 * lists the reference items of its request and reply. write copies request variables from host to
 * device, and read copies reply variables from device to host. Both return the names they actually
 * moved.
 */
#include "host/core/device_store.h"

namespace host {

namespace {

// Every command of the device carries its data in this transaction.
constexpr int kCommandTransaction = 0;

std::vector<std::string> variablesOf(const CDDDataItemList* list) {
  std::vector<std::string> names;
  if (list == nullptr) return names;
  // Only reference items name a variable; other item kinds are skipped, and the names keep item
  // order.
  for (int i = 0; i < list->Count(); ++i) {
    const CDDDataItem& item = list->getItem(i);
    if (item.getKind() != DDDATAITEM_REFERENCE) continue;
    names.push_back(item.reference().getDefinition().getName().bytes());
  }
  return names;
}

}  // namespace

CommandVariables commandVariables(const CDDCommand& command) {
  CommandVariables variables;
  const CDDTransactionSet* transactions = command.getTransactionSet();
  if (transactions == nullptr) return variables;
  for (int i = 0; i < transactions->Count(); ++i) {
    const CDDTransaction& transaction = transactions->getItem(i);
    // The first transaction numbered 0 is used and the search stops there.
    if (transaction.getNumber() != kCommandTransaction) continue;
    variables.request = variablesOf(transaction.getRequest());
    variables.reply = variablesOf(transaction.getReply());
    break;
  }
  return variables;
}

void DeviceStore::seed(const ValueStore& values) {
  // Replaces whatever the device held before, rather than merging.
  values_ = values.all();
}

std::optional<CDDCommonVariant> DeviceStore::get(const std::string& name) const {
  const auto it = values_.find(name);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> DeviceStore::write(const CommandVariables& command,
                                            const ValueStore& host) {
  std::vector<std::string> moved;
  for (const std::string& name : command.request) {
    const std::optional<CDDCommonVariant> value = host.get(name);
    // The device keeps its old value for a name the host lacks, and that name is left out of the
    // returned list.
    if (!value) continue;
    values_[name] = *value;
    moved.push_back(name);
  }
  return moved;
}

std::vector<std::string> DeviceStore::read(const CommandVariables& command,
                                           ValueStore& host) const {
  std::vector<std::string> moved;
  for (const std::string& name : command.reply) {
    const std::optional<CDDCommonVariant> value = get(name);
    // The host's value stays untouched when the device holds nothing for the name.
    if (!value) continue;
    host.set(name, *value);
    moved.push_back(name);
  }
  return moved;
}

}  // namespace host

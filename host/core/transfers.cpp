#include "host/core/transfers.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "host/core/text.h"
#include "host/core/value_check.h"

namespace host {

namespace {

std::unique_ptr<CDDObject> calculatedMenu(Session& session, const std::string& list) {
  const ItemEntry* entry = session.find(list);
  if (entry == nullptr || entry->kindCode != DDKIND_MENU) {
    throw std::runtime_error("the module has no parameter list " + list);
  }
  return session.calculate(*entry);
}

void keepActions(TransferResult& result, const std::vector<std::pair<std::string, int>>& run) {
  for (const auto& [method, code] : run) {
    result.actions.emplace_back(cp1252ToUtf8(method), code);
    if (code < 0) {
      result.errors.push_back("action " + cp1252ToUtf8(method) + " ended with " +
                              std::to_string(code));
    }
  }
}

bool failed(const std::vector<std::pair<std::string, int>>& run) {
  return !run.empty() && run.back().second < 0;
}

// Sends the first command of each variable that no earlier command of this
// transfer has moved already.
void moveList(CommandPort& device, const std::vector<std::string>& variables, bool write,
              TransferResult& result, const ProgressCallback& progress) {
  std::set<std::string> done;
  std::set<std::string> sent;
  for (size_t i = 0; i < variables.size(); ++i) {
    const std::string& name = variables[i];
    if (progress) progress({i, variables.size(), cp1252ToUtf8(name)});
    if (done.count(name)) continue;
    const auto commands = write ? device.writeCommandsOf(name) : device.readCommandsOf(name);
    if (commands.empty()) {
      result.errors.push_back(cp1252ToUtf8(name) + ": no " + (write ? "write" : "read") +
                              " command carries it");
      continue;
    }
    if (!sent.insert(commands.front()->name).second) continue;
    CommandOutcome outcome = device.execute(*commands.front());
    if (outcome.failed()) {
      result.errors.push_back(cp1252ToUtf8(outcome.command) + ": " +
                              (outcome.error ? outcome.error->text : std::string("failed")));
    } else {
      for (const std::string& moved : outcome.moved) done.insert(moved);
    }
    result.commands.push_back(std::move(outcome));
  }
  for (const std::string& name : variables) {
    if (done.count(name)) result.moved.push_back(cp1252ToUtf8(name));
  }
  if (progress) progress({variables.size(), variables.size(), ""});
}

}  // namespace

std::vector<std::string> parameterListVariables(Session& session, const std::string& list) {
  const std::unique_ptr<CDDObject> object = calculatedMenu(session, list);
  std::vector<std::string> variables;
  const CDDMenuItemList* items = object->CastToMenu()->getMenuItems();
  for (int i = 0; items != nullptr && i < items->Count(); ++i) {
    const std::string name = items->getItem(i).getDefinition().getName().bytes();
    const ItemEntry* entry = session.find(name);
    if (entry == nullptr || entry->kindCode != DDKIND_VARIABLE) continue;
    if (std::find(variables.begin(), variables.end(), name) == variables.end()) {
      variables.push_back(name);
    }
  }
  return variables;
}

TransferResult uploadFromDevice(Session& session, ActionRunner& actions, CommandPort& device,
                                const ProgressCallback& progress) {
  TransferResult result;
  const std::unique_ptr<CDDObject> menu = calculatedMenu(session, kUploadList);
  const auto preRead = actions.runList(menu->CastToMenu()->getPreReadActions());
  keepActions(result, preRead);
  if (failed(preRead)) return result;
  moveList(device, parameterListVariables(session, kUploadList), false, result, progress);
  return result;
}

TransferResult downloadToDevice(Session& session, ActionRunner& actions, CommandPort& device,
                                const ProgressCallback& progress) {
  TransferResult result;
  const std::unique_ptr<CDDObject> object = calculatedMenu(session, kDownloadList);
  const CDDMenu& menu = *object->CastToMenu();
  const auto preWrite = actions.runList(menu.getPreWriteActions());
  keepActions(result, preWrite);
  if (!failed(preWrite)) {
    moveList(device, parameterListVariables(session, kDownloadList), true, result, progress);
  }
  keepActions(result, actions.runList(menu.getPostWriteActions()));
  return result;
}

bool sameDeviceValue(const CDDCommonVariant& a, const CDDCommonVariant& b) {
  const bool aReal = a.getType() == CDDCommonVariant::Double;
  const bool bReal = b.getType() == CDDCommonVariant::Double;
  if (aReal || bReal) {
    if (!(aReal && bReal)) return false;
    // A NaN the device reported and the data set kept is the same value.
    if (std::isnan(a.getDouble()) && std::isnan(b.getDouble())) return true;
    return static_cast<float>(a.getDouble()) == static_cast<float>(b.getDouble());
  }
  if (a.getType() == CDDCommonVariant::String || b.getType() == CDDCommonVariant::String) {
    return a.getType() == b.getType() && a == b;
  }
  return a.getLong() == b.getLong();
}

DeviceReading readFromDevice(Session& session, CommandPort& device,
                             const std::vector<std::string>& variables) {
  ValueStore& values = session.values();
  const auto dataSet = values.all();
  DeviceReading reading;
  std::map<std::string, std::string> sent;  // command -> its error text, "" when it worked
  for (const std::string& name : variables) {
    const auto commands = device.readCommandsOf(name);
    if (commands.empty()) {
      reading.errors[name] = "no read command carries it";
      continue;
    }
    const std::string& command = commands.front()->name;
    if (!sent.count(command)) {
      const CommandOutcome outcome = device.execute(*commands.front());
      sent[command] = outcome.error ? outcome.error->text : "";
      if (!outcome.error) {
        for (const std::string& moved : outcome.moved) reading.values[moved] = *values.get(moved);
      }
    }
    if (!sent[command].empty()) reading.errors[name] = sent[command];
  }
  // The device's values were read into the value store: the data set comes
  // back whole.
  for (const auto& [name, value] : dataSet) values.set(name, value);
  return reading;
}

std::vector<ComparedParameter> compareWithDevice(Session& session, CommandPort& device,
                                                 const std::string& language) {
  const std::vector<std::string> variables = parameterListVariables(session, kDownloadList);
  const auto dataSet = session.values().all();
  const DeviceReading reading = readFromDevice(session, device, variables);
  const auto& read = reading.values;
  const auto& errors = reading.errors;

  std::vector<ComparedParameter> rows;
  Trace::Suspend quiet(session.trace());
  for (const std::string& name : variables) {
    ComparedParameter row;
    row.name = cp1252ToUtf8(name);
    if (const ItemEntry* entry = session.find(name)) {
      const auto object = session.calculate(*entry);
      const auto& label = object->CastToVariable()->getLabel();
      if (label) row.label = displayText(label->bytes(), language);
      const CDDType* type = object->CastToVariable()->getTypeInfo();
      if (const auto it = dataSet.find(name); it != dataSet.end()) {
        row.offlineNotAllowed = notAllowedReason(type, it->second);
      }
      if (const auto it = read.find(name); it != read.end()) {
        row.deviceNotAllowed = notAllowedReason(type, it->second);
      }
    }
    if (const auto it = dataSet.find(name); it != dataSet.end()) row.offline = it->second;
    if (const auto it = read.find(name); it != read.end()) row.device = it->second;
    if (const auto it = errors.find(name); it != errors.end()) row.error = it->second;
    row.differs = !row.offline || !row.device || !sameDeviceValue(*row.offline, *row.device);
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace host

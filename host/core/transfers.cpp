/*
 * Moves parameters between the device and the value store, and compares the two. Upload and
 * download first calculate a parameter list menu, run its actions through the ActionRunner, then
 * send the first read or write command of each listed variable through the CommandPort. Download
 * also brackets its writes with reads of the device's write lock, sends edited parameters that
 * nothing else wrote, and puts a changed lock back. Reads for comparison and condition checks
 * snapshot the value store first and restore it afterwards, because executing a read command
 * stores the device's values there.
 */
#include "host/core/transfers.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "host/core/effective_access.h"
#include "host/core/text.h"
#include "host/core/value_check.h"
#include "host/core/value_overlay.h"

namespace host {

namespace {

// Throws when the name is missing or names something other than a menu, so callers never get a
// null object.
std::unique_ptr<CDDObject> calculatedMenu(Session& session, const std::string& list) {
  const ItemEntry* entry = session.find(list);
  if (entry == nullptr || entry->kindCode != DDKIND_MENU) {
    throw std::runtime_error("the module has no parameter list " + list);
  }
  return session.calculate(*entry);
}

// Names are converted to UTF-8 for the result; any negative code also becomes one error line, e.g.
// ("m", -3) gives "action m ended with -3".
void keepActions(TransferResult& result, const std::vector<std::pair<std::string, int>>& run) {
  for (const auto& [method, code] : run) {
    result.actions.emplace_back(cp1252ToUtf8(method), code);
    if (code < 0) {
      result.errors.push_back("action " + cp1252ToUtf8(method) + " ended with " +
                              std::to_string(code));
    }
  }
}

// Only the last result of the run decides: an empty run, or one whose final action ended at zero
// or above, has not failed.
bool failed(const std::vector<std::pair<std::string, int>>& run) {
  return !run.empty() && run.back().second < 0;
}

// Sends the first command of each variable that no earlier command of this
// transfer has moved already.
void moveList(CommandPort& device, const std::vector<std::string>& variables, bool write,
              TransferResult& result, const ProgressCallback& progress) {
  // `done` holds the variables that successful commands actually moved; `sent` holds the names of
  // commands already executed. Example: a and b both carried by command C: a sends C, C moves {a,
  // b}, and b is then skipped through `done`.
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
    // When C failed, b's command is already in `sent`, so C is not sent a second time and no
    // second error is added for it.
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
  // Only variables a successful command moved are listed, in the order of the list rather than the
  // order of sending.
  for (const std::string& name : variables) {
    if (done.count(name)) result.moved.push_back(cp1252ToUtf8(name));
  }
  // A last report with done equal to total and no variable marks the end, also for an empty list.
  if (progress) progress({variables.size(), variables.size(), ""});
}

}  // namespace

std::vector<std::string> parameterListVariables(Session& session, const std::string& list) {
  const std::unique_ptr<CDDObject> object = calculatedMenu(session, list);
  std::vector<std::string> variables;
  const CDDMenuItemList* items = object->CastToMenu()->getMenuItems();
  // A menu with no item list gives no variables; items that are not variables are skipped, and a
  // repeated variable keeps its first place.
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
  // A failed pre-read run stops the upload before any read command is sent; the action results are
  // still in the result.
  if (failed(preRead)) return result;
  moveList(device, parameterListVariables(session, kUploadList), false, result, progress);
  return result;
}

namespace {

constexpr const char* kLockVariables[] = {kWriteLockName, "phys_write_locking_DIAGNOSTIC"};

std::string outcomeError(const CommandOutcome& outcome) {
  return cp1252ToUtf8(outcome.command) + ": " +
         (outcome.error ? outcome.error->text : std::string("failed"));
}

// Reads the device's write lock into the value store through the read
// commands that carry it; its value, or nothing (an error kept) when the
// device did not give it. An error the settings ignore gives no value
// either.
std::optional<long> readWriteLock(Session& session, CommandPort& device, TransferResult& result,
                                  bool both) {
  std::optional<long> lock;
  // With `both`, each lock variable that has a read command is read, but the lock value is taken
  // from the first one the store holds; without it, reading stops after the first one that has a
  // read command.
  for (const char* name : kLockVariables) {
    const auto commands = device.readCommandsOf(name);
    if (commands.empty()) continue;
    CommandOutcome outcome = device.execute(*commands.front());
    // Any error counts as not read, including one the error settings ignore, so that case also
    // returns no value.
    const bool read = !outcome.error;
    if (!read) result.errors.push_back("the device's write lock: " + outcomeError(outcome));
    result.commands.push_back(std::move(outcome));
    if (!read) return std::nullopt;
    if (const auto value = session.values().get(name); value && !lock) lock = value->getLong();
    if (!both) break;
  }
  if (!lock) result.errors.push_back("the device's write lock: no read command carries it");
  return lock;
}

// Why the variable cannot be written at the device's values, "" when it
// can: its validity and handling, calculated with the device's values of
// what they depend on.
std::string whyNotWritable(Session& session, CommandPort& device, const ItemEntry& entry) {
  std::vector<std::string> conditions = withConditions(session, device, {entry.name});
  // The variable itself is dropped from the reads: only what its validity and handling depend on
  // is taken from the device.
  conditions.erase(std::remove(conditions.begin(), conditions.end(), entry.name), conditions.end());
  const DeviceReading reading = readFromDevice(session, device, conditions);
  if (!reading.errors.empty()) {
    const auto& [name, error] = *reading.errors.begin();
    return "the device's " + cp1252ToUtf8(name) + " could not be read: " + error;
  }
  // The overlay of the device's values over the store is in scope while the access is calculated;
  // the reason is asked for in English.
  ValueOverlay atDevice(session.values(), reading.values);
  const EffectiveAccess access = effectiveAccess(session, entry, false, "en");
  return access.writable ? std::string() : access.reason;
}

// The edited parameters nothing has sent yet, each through its own write
// command, in item order; an edited write lock first, as it opens the
// device for the others.
void writeEdited(Session& session, CommandPort& device, const std::set<std::string>& edited,
                 const std::set<std::string>& sent, TransferResult& result) {
  std::vector<const ItemEntry*> order;
  for (const ItemEntry& entry : session.items()) {
    // The lock variable goes to the front, every other variable keeps item order; variables some
    // command of this transfer already wrote are left out.
    if (entry.kindCode != DDKIND_VARIABLE || sent.count(entry.name)) continue;
    if (entry.name == kWriteLockName) {
      order.insert(order.begin(), &entry);
    } else {
      order.push_back(&entry);
    }
  }
  for (const ItemEntry* item : order) {
    const ItemEntry& entry = *item;
    const std::string name = cp1252ToUtf8(entry.name);
    // `edited` holds UTF-8 names while items carry Windows-1252 names, so the item name is
    // converted before the lookup.
    if (!edited.count(name)) continue;
    const auto notWritten = [&](const std::string& why) {
      result.notWritten.emplace_back(name, why);
      result.errors.push_back(name + " (edited) is not written: " + why);
    };
    const auto commands = device.writeCommandsOf(entry.name);
    if (commands.empty()) {
      notWritten("no write command carries it");
      continue;
    }
    if (const std::string why = whyNotWritable(session, device, entry); !why.empty()) {
      notWritten(why);
      continue;
    }
    CommandOutcome outcome = device.execute(*commands.front());
    // A failing command and an error the settings ignore both leave the parameter unwritten; only
    // an error-free outcome counts as edited, with the value the store holds recorded.
    if (outcome.failed()) {
      notWritten(outcomeError(outcome));
    } else if (outcome.error) {
      notWritten(outcome.error->text + " (ignored by the error settings)");
    } else {
      result.edited.push_back(name);
      if (const auto value = session.values().get(entry.name)) result.editedValues[name] = *value;
    }
    result.commands.push_back(std::move(outcome));
  }
}

// Writes the lock the device had before back to it.
void putLockBack(Session& session, CommandPort& device, long lock, TransferResult& result) {
  // The store is set to the earlier lock before the write command is executed; as editedValues
  // also shows, a write sends what the store holds.
  session.values().set(kWriteLockName, CDDCommonVariant(lock));
  const auto commands = device.writeCommandsOf(kWriteLockName);
  if (commands.empty()) return;
  CommandOutcome outcome = device.execute(*commands.front());
  if (outcome.error)
    result.errors.push_back("putting the write lock back: " + outcomeError(outcome));
  result.commands.push_back(std::move(outcome));
}

}  // namespace

TransferResult downloadToDevice(Session& session, ActionRunner& actions, CommandPort& device,
                                const std::set<std::string>& edited,
                                const ProgressCallback& progress) {
  TransferResult result;
  const std::unique_ptr<CDDObject> object = calculatedMenu(session, kDownloadList);
  const CDDMenu& menu = *object->CastToMenu();
  ValueStore& values = session.values();
  // Taken before the lock is read, because that read puts the device's lock into the store and
  // would hide an edited lock.
  const std::optional<CDDCommonVariant> dataSetLock = values.get(kWriteLockName);
  // The actions save the lock the device holds, not the data set's.
  result.lockBefore = readWriteLock(session, device, result, true);
  // Without a saved lock the transfer ends here, before any action or write command.
  if (!result.lockBefore) {
    result.errors.push_back("nothing was written: the write lock could not be saved");
    return result;
  }
  // What the list and the actions send is not written again.
  // The actions' own service codes do not stand for an edited write lock.
  std::set<std::string> sent;
  // While the list and its actions run, every error-free write request adds the names it moved to
  // `sent`, so writeEdited does not send them again.
  device.observe([&sent](const CommandOutcome& outcome) {
    if (outcome.error || outcome.request.empty() || outcome.request[0] != dpv1::kWrite) return;
    for (const std::string& name : outcome.moved) {
      if (name != kWriteLockName) sent.insert(name);
    }
  });
  const auto preWrite = actions.runList(menu.getPreWriteActions());
  keepActions(result, preWrite);
  if (!failed(preWrite)) {
    moveList(device, parameterListVariables(session, kDownloadList), true, result, progress);
  }
  // The post-write actions run whatever happened before, so that the actions can restore the lock
  // they saved.
  keepActions(result, actions.runList(menu.getPostWriteActions()));
  // The collector is replaced before the edited writes, so those writes and the lock restore do
  // not add to `sent`.
  device.observe({});

  // An edited write lock opens the device for the edited parameters that
  // need it; the device's own lock comes back below.
  const bool lockEdited = dataSetLock && edited.count(kWriteLockName) != 0;
  // The store gets back the data set's edited lock, which the lock read replaced with the
  // device's.
  if (lockEdited) values.set(kWriteLockName, *dataSetLock);
  if (!edited.empty()) writeEdited(session, device, edited, sent, result);

  result.lockAfter = readWriteLock(session, device, result, false);
  // Example: lock 0 before, an edited lock of 2 written, 2 read back: no error, because the host
  // opened it, yet 0 is still written back and read again.
  if (result.lockAfter && *result.lockAfter != *result.lockBefore) {
    const bool openedByEdit = lockEdited && std::find(result.edited.begin(), result.edited.end(),
                                                      kWriteLockName) != result.edited.end();
    if (!openedByEdit) {
      result.errors.push_back("the device's write lock is " + std::to_string(*result.lockAfter) +
                              " after the download, " + std::to_string(*result.lockBefore) +
                              " before: put back");
    }
    putLockBack(session, device, *result.lockBefore, result);
    // The second read-back uses only the first lock variable; a lock that still differs is
    // reported, not retried.
    result.lockAfter = readWriteLock(session, device, result, false);
    if (result.lockAfter && *result.lockAfter != *result.lockBefore) {
      result.errors.push_back("the device's write lock stays " + std::to_string(*result.lockAfter) +
                              ", not " + std::to_string(*result.lockBefore) +
                              " as before the download");
    }
  }
  return result;
}

// A real paired with a non-real is never equal, even for the same number; a string equals only
// another string.
bool sameDeviceValue(const CDDCommonVariant& a, const CDDCommonVariant& b) {
  const bool aReal = a.getType() == CDDCommonVariant::Double;
  const bool bReal = b.getType() == CDDCommonVariant::Double;
  if (aReal || bReal) {
    if (!(aReal && bReal)) return false;
    // A NaN the device reported and the data set kept is the same value.
    if (std::isnan(a.getDouble()) && std::isnan(b.getDouble())) return true;
    // Narrowing both to float makes 0.1 held as a double equal to the float 0.1 stored in the
    // device and read back as 0.100000001490116.
    return static_cast<float>(a.getDouble()) == static_cast<float>(b.getDouble());
  }
  if (a.getType() == CDDCommonVariant::String || b.getType() == CDDCommonVariant::String) {
    return a.getType() == b.getType() && a == b;
  }
  // Every other pair is compared through getLong.
  return a.getLong() == b.getLong();
}

DeviceReading readFromDevice(Session& session, CommandPort& device,
                             const std::vector<std::string>& variables) {
  ValueStore& values = session.values();
  // The snapshot is taken before any read command is executed, because each read stores the
  // device's values over the data set's.
  const auto dataSet = values.all();
  DeviceReading reading;
  // Every variable of a failed command gets the same error text: a and b both on C, C failing with
  // "timeout", both get "timeout" while C is sent once.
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

std::vector<std::string> withConditions(Session& session, CommandPort& device,
                                        const std::vector<std::string>& variables) {
  std::vector<std::string> asked;
  {
    Trace::Suspend quiet(session.trace());
    // While the variables are calculated, the names the module asks for are collected in `asked`;
    // the earlier pointer is saved so it can be put back.
    std::vector<std::string>* const outer = session.valueQuestions;
    session.valueQuestions = &asked;
    try {
      for (const std::string& name : variables) {
        const ItemEntry* entry = session.find(name);
        if (entry == nullptr || entry->kindCode != DDKIND_VARIABLE) continue;
        std::shared_ptr<CDDObject> holder;
        session.calculatedForReading(*entry, holder);
        session.validity(*entry);
      }
    } catch (...) {
      // The pointer is restored on both paths, because after this function returns it would point
      // at a destroyed local vector.
      session.valueQuestions = outer;
      throw;
    }
    session.valueQuestions = outer;
  }
  std::vector<std::string> names = variables;
  // The given variables keep their order; asked names are added after them, each once, and only
  // those the device has a read command for.
  for (const std::string& name : asked) {
    if (std::find(names.begin(), names.end(), name) != names.end()) continue;
    if (!device.readCommandsOf(name).empty()) names.push_back(name);
  }
  return names;
}

std::vector<ComparedParameter> compareWithDevice(Session& session, CommandPort& device,
                                                 const std::string& language,
                                                 const std::set<std::string>& edited) {
  // Edited parameters outside the download list follow the list's variables in item order, as
  // writeEdited would send them.
  std::vector<std::string> variables = parameterListVariables(session, kDownloadList);
  for (const ItemEntry& entry : session.items()) {
    if (entry.kindCode != DDKIND_VARIABLE || !edited.count(cp1252ToUtf8(entry.name))) continue;
    if (std::find(variables.begin(), variables.end(), entry.name) == variables.end())
      variables.push_back(entry.name);
  }
  const auto dataSet = session.values().all();
  const DeviceReading reading = readFromDevice(session, device, variables);
  const auto& read = reading.values;
  const auto& errors = reading.errors;

  std::vector<ComparedParameter> rows;
  // The calculations done for labels and value checks are kept out of the trace log.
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
    // A value missing on either side counts as differing, so an unreadable device value is always
    // shown as a difference.
    row.differs = !row.offline || !row.device || !sameDeviceValue(*row.offline, *row.device);
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace host

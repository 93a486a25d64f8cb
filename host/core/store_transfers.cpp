/*
 * Moves values between the session's value store and a DeviceStore along the variables of a
 * parameter menu. parameterList calculates the named menu and keeps the items that are variables,
 * each once, in first-seen order. runActions calculates the same menu and calls the caller's
 * runAction for each of its actions of one kind. Upload runs pre-read actions, then copies device
 * values into the session. Download runs pre-write actions, copies session values into the device,
 * then runs post-write actions. Compare runs no actions.
 */
#include "host/core/store_transfers.h"

#include <set>

#include "host/core/json_output.h"
#include "host/core/text.h"

namespace host {

namespace {

// Upload reads the list named download_variables because that list carries the pre-read action;
// download writes upload_variables, the list with the write actions.
constexpr const char* kUploadList = "download_variables";  // pre-read action
constexpr const char* kDownloadList = "upload_variables";  // write actions

// Any value other than 0 or 1 selects the post-write actions.
const CDDDefinitionList* actions(const CDDMenu& menu, int which) {
  switch (which) {
    case 0:
      return menu.getPreReadActions();
    case 1:
      return menu.getPreWriteActions();
    default:
      return menu.getPostWriteActions();
  }
}

// Runs the menu's actions of one kind (0 pre-read, 1 pre-write, 2 post-write);
// false when one of them fails.
bool runActions(Session& session, const std::string& menuName, int which,
                const TransferHooks& hooks) {
  const ItemEntry* entry = session.find(menuName);
  // A menu the module lacks, or no runner given, counts as success and runs nothing.
  if (entry == nullptr || !hooks.runAction) return true;
  std::unique_ptr<CDDObject> object = session.calculate(*entry);
  const CDDDefinitionList* list = actions(*object->CastToMenu(), which);
  bool ok = true;
  for (int i = 0; list && i < list->Count(); ++i) {
    // Action names the session cannot find are skipped without failing.
    if (const ItemEntry* method = session.find(list->getItem(i).getName().bytes()))
      ok = hooks.runAction(*method) >= 0 && ok;
  }
  return ok;
}

void report(const TransferHooks& hooks, size_t done, size_t total, const std::string& name) {
  if (hooks.progress) hooks.progress(done, total, cp1252ToUtf8(name));
}

}  // namespace

std::vector<const ItemEntry*> parameterList(Session& session, const std::string& menuName) {
  std::vector<const ItemEntry*> variables;
  const ItemEntry* entry = session.find(menuName);
  // An unknown menu gives an empty list, so a transfer over it moves nothing and reports no
  // progress.
  if (entry == nullptr) return variables;
  std::unique_ptr<CDDObject> object = session.calculate(*entry);
  const CDDMenuItemList* items = object->CastToMenu()->getMenuItems();
  std::set<std::string> seen;
  for (int i = 0; items && i < items->Count(); ++i) {
    const std::string name = items->getItem(i).getDefinition().getName().bytes();
    const ItemEntry* variable = session.find(name);
    // insert(...).second is false for a repeat, so a variable listed twice keeps only its first
    // place.
    if (variable && variable->kindCode == DDKIND_VARIABLE && seen.insert(name).second)
      variables.push_back(variable);
  }
  return variables;
}

TransferOutcome uploadFromDevice(Session& session, DeviceStore& device,
                                 const TransferHooks& hooks) {
  TransferOutcome outcome;
  outcome.kind = "upload";
  // The transfer goes ahead even when a pre-read action failed; `ok` only records the failure.
  outcome.ok = runActions(session, kUploadList, 0, hooks);
  const auto list = parameterList(session, kUploadList);
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string& name = list[i]->name;
    // A variable the device holds no value for is skipped but still counted in the progress
    // report.
    if (const auto value = device.get(name)) {
      session.values().set(name, *value);
      outcome.moved.push_back(name);
      outcome.items.push_back({{"name", cp1252ToUtf8(name)}, {"value", variantJson(*value)}});
    }
    report(hooks, i + 1, list.size(), name);
  }
  return outcome;
}

TransferOutcome downloadToDevice(Session& session, DeviceStore& device,
                                 const TransferHooks& hooks) {
  TransferOutcome outcome;
  outcome.kind = "download";
  outcome.ok = runActions(session, kDownloadList, 1, hooks);
  const auto list = parameterList(session, kDownloadList);
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string& name = list[i]->name;
    if (const auto value = session.values().get(name)) {
      device.set(name, *value);
      outcome.moved.push_back(name);
      outcome.items.push_back({{"name", cp1252ToUtf8(name)}, {"value", variantJson(*value)}});
    }
    report(hooks, i + 1, list.size(), name);
  }
  // Post-write actions run even after a failed pre-write action or a partial copy. The outcome is
  // ok only if both action runs succeed.
  outcome.ok = runActions(session, kDownloadList, 2, hooks) && outcome.ok;
  return outcome;
}

TransferOutcome compareWithDevice(Session& session, const DeviceStore& device,
                                  const TransferHooks& hooks) {
  TransferOutcome outcome;
  outcome.kind = "compare";
  // Download-list variables come first in their order, then upload-list variables not already
  // among them.
  auto list = parameterList(session, kDownloadList);
  std::set<std::string> names;
  for (const ItemEntry* entry : list) names.insert(entry->name);
  for (const ItemEntry* entry : parameterList(session, kUploadList))
    if (names.insert(entry->name).second) list.push_back(entry);
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string& name = list[i]->name;
    const auto inHost = session.values().get(name);
    const auto inDevice = device.get(name);
    // A variable missing on either side is never reported, even if the other side has a value.
    if (inHost && inDevice && *inHost != *inDevice) {
      outcome.items.push_back({{"name", cp1252ToUtf8(name)},
                               {"host", variantJson(*inHost)},
                               {"device", variantJson(*inDevice)}});
    }
    report(hooks, i + 1, list.size(), name);
  }
  return outcome;
}

}  // namespace host

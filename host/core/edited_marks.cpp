/*
 * Keeps HostSettings::edited in step with edits and transfers. Offline changes to variables that
 * some command relation carries add their names, while online edits and transfers remove names.
 * The onDevice check walks every relation's request and reply lists.
 */
#include "host/core/edited_marks.h"

#include <algorithm>

#include "host/core/text.h"

namespace host {

namespace {

// A variable some command carries; the host's and the methods' own
// variables never go to the device.
bool onDevice(Session& session, const std::string& utf8Name) {
  std::string name;
  try {
    // A name with no Windows-1252 form cannot appear in any relation, so it counts as not on the
    // device.
    name = utf8ToCp1252(utf8Name);
  } catch (const std::invalid_argument&) {
    return false;
  }
  const auto carries = [&name](const std::vector<std::string>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  for (const CommandRelation& relation : session.relations()) {
    if (carries(relation.request) || carries(relation.reply)) return true;
  }
  return false;
}

}  // namespace

void noteEdits(Session& session, HostSettings& settings, const std::vector<EditOutcome>& outcomes,
               bool online) {
  for (const EditOutcome& outcome : outcomes) {
    for (const ValueChange& change : outcome.dataSet) {
      if (online) {
        settings.edited.erase(change.name);
      } else if (onDevice(session, change.name)) {
        settings.edited.insert(change.name);
      }
    }
    // Clears the requested name as well, even when dataSet lists no change under it.
    if (online && outcome.accepted()) settings.edited.erase(outcome.name);
  }
}

void noteTransfer(HostSettings& settings, const TransferResult& result) {
  for (const std::string& name : result.moved) settings.edited.erase(name);
  for (const std::string& name : result.edited) settings.edited.erase(name);
}

}  // namespace host

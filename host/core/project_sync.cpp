/*
 * Keeps a session's values and settings in step with a project file that other runs may also
 * write. The constructor and save record the file's text, values and settings as a baseline.
 * refresh compares the file with that baseline and, when it changed, reloads it and merges each
 * value and setting three ways: baseline, file and session. save re-reads what it wrote, so its
 * own write never looks like an outside change.
 */
#include "host/core/project_sync.h"

#include "host/core/atomic_file.h"
#include "host/core/project_file.h"
#include "host/core/text.h"

namespace host {

namespace {

std::optional<CDDCommonVariant> valueIn(const std::map<std::string, CDDCommonVariant>& values,
                                        const std::string& name) {
  const auto it = values.find(name);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

// Absent on both sides counts as the same, and present values must match in type as well as value,
// so an int and a long of the same number differ.
bool same(const std::optional<CDDCommonVariant>& a, const std::optional<CDDCommonVariant>& b) {
  if (!a || !b) return !a && !b;
  return a->getType() == b->getType() && *a == *b;
}

}  // namespace

ProjectSync::ProjectSync(std::string path, Session& session, const HostSettings& settings)
    : path_(std::move(path)) {
  remember(session, settings, readFileIfExists(path_));
}

void ProjectSync::remember(Session& session, const HostSettings& settings,
                           std::optional<std::string> text) {
  text_ = std::move(text);
  values_ = session.values().all();
  settings_ = settings;
}

std::vector<ProjectConflict> ProjectSync::refresh(Session& session, HostSettings& settings,
                                                  const std::set<std::string>& changing,
                                                  OnConflict rule) {
  std::optional<std::string> text = readFileIfExists(path_);
  // Unchanged text, or a file that is still absent, leaves nothing to take, and the baseline stays
  // as it is.
  if (text == text_) return {};
  ValueStore& store = session.values();
  const std::map<std::string, CDDCommonVariant> here = store.all();
  HostSettings onDisk;
  try {
    onDisk = loadProject(path_, session);
  } catch (...) {
    for (const auto& [name, value] : here) store.set(name, value);
    throw;
  }
  const std::map<std::string, CDDCommonVariant> disk = store.all();
  std::vector<ProjectConflict> conflicts;
  for (const auto& [name, value] : here) {
    const auto before = valueIn(values_, name);
    const auto fromDisk = valueIn(disk, name);
    const bool diskChanged = !same(fromDisk, before);
    const bool changedHere = changing.count(name) != 0 || !same(value, before);
    // Before 5, file 7, here 9 is a conflict; here 5 leaves the loaded 7; file 5 puts 9 back; file
    // and here both 7 is no conflict.
    if (diskChanged && changedHere && !same(fromDisk, value)) {
      conflicts.push_back({cp1252ToUtf8(name), before, fromDisk, value});
      if (rule == OnConflict::kKeepHere) store.set(name, value);
    } else if (!diskChanged) {
      store.set(name, value);
    }
  }
  // The marks of edits and the bus address: what the file changed is taken.
  HostSettings merged = settings;
  for (const std::string& name : onDisk.edited) {
    if (!settings_.edited.count(name)) merged.edited.insert(name);
  }
  for (const std::string& name : settings_.edited) {
    if (!onDisk.edited.count(name)) merged.edited.erase(name);
  }
  if (onDisk.busAddress != settings_.busAddress) merged.busAddress = onDisk.busAddress;
  settings = merged;
  // The baseline becomes the file rather than the merged session, so values kept here still count
  // as changed here at the next refresh.
  values_ = disk;
  settings_ = onDisk;
  text_ = std::move(text);
  return conflicts;
}

void ProjectSync::save(Session& session, const HostSettings& settings) {
  saveProject(path_, session.values(), settings);
  remember(session, settings, readFileIfExists(path_));
}

}  // namespace host

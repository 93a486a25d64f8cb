/*
 * Keeps a device's data set in a project file and remembers what it last read or wrote: the file's
 * text, the values and the settings. load reads under a shared lock, and hold gives the caller an
 * exclusive lock on the same path. takeIn does nothing while the text is unchanged. Otherwise it
 * loads the file and merges it with mergeStored and mergedSettings against the remembered base.
 * save writes the file and remembers the text it left.
 */
#include "host/core/project_file_data_set.h"

#include "host/core/atomic_file.h"
#include "host/core/project_file.h"

namespace host {

namespace {

struct FileHold final : DataSetStore::Hold {
  // The exclusive lock lasts as long as the returned Hold lives.
  explicit FileHold(const std::string& path) : lock(path, FileLock::Exclusive) {}
  FileLock lock;
};

}  // namespace

ProjectFileDataSet::ProjectFileDataSet(std::string path, Session& session,
                                       const HostSettings& settings)
    : path_(std::move(path)) {
  remember(session.values(), settings, readFileIfExists(path_));
}

void ProjectFileDataSet::remember(const ValueStore& values, const HostSettings& settings,
                                  std::optional<std::string> text) {
  text_ = std::move(text);
  values_ = values.all();
  settings_ = settings;
}

HostSettings ProjectFileDataSet::load(Session& session) {
  FileLock lock(path_, FileLock::Shared);
  const std::optional<std::string> text = readFileIfExists(path_);
  HostSettings settings = loadProject(path_, session);
  remember(session.values(), settings, text);
  return settings;
}

std::unique_ptr<DataSetStore::Hold> ProjectFileDataSet::hold() {
  return std::make_unique<FileHold>(path_);
}

std::vector<DataSetConflict> ProjectFileDataSet::takeIn(Session& session, HostSettings& settings,
                                                        const std::set<std::string>& changing,
                                                        OnConflict rule) {
  std::optional<std::string> text = readFileIfExists(path_);
  // The same text as last seen, including both absent, means there is nothing to take in.
  if (text == text_) return {};
  ValueStore& store = session.values();
  const ValueMap here = store.all();
  HostSettings onDisk;
  try {
    onDisk = loadProject(path_, session);
  } catch (...) {
    // Puts back every value held before the load, then rethrows.
    for (const auto& [name, value] : here) store.set(name, value);
    throw;
  }
  // The file's values become the base for the next merge.
  const ValueMap disk = store.all();
  std::vector<DataSetConflict> conflicts = mergeStored(store, here, values_, changing, rule);
  settings = mergedSettings(settings, settings_, onDisk);
  values_ = disk;
  settings_ = onDisk;
  text_ = std::move(text);
  return conflicts;
}

void ProjectFileDataSet::save(const ValueStore& values, const HostSettings& settings,
                              const std::string& source, const DeviceContact* contact) {
  (void)source;
  (void)contact;
  saveProject(path_, values, settings);
  // Re-reading the written text lets the next takeIn recognise this store's own write as no
  // change.
  remember(values, settings, readFileIfExists(path_));
}

}  // namespace host

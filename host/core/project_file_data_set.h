// The project file as the data set of a long-running owner (the server)
// that shares it with other runs (the command line): the file is the one
// truth of the data set. Before the owner works with its values it takes in
// what others wrote since it last read or wrote the file, under the file's
// lock; a parameter changed on disk and here since then is a conflict, never
// silently overwritten.
#pragma once

#include <optional>
#include <string>

#include "host/core/data_set_merge.h"
#include "host/core/data_set_store.h"

namespace host {

class ProjectFileDataSet final : public DataSetStore {
 public:
  // Remembers the file as the session holds it now (just loaded).
  ProjectFileDataSet(std::string path, Session& session, const HostSettings& settings);

  HostSettings load(Session& session) override;
  // Writes the values and settings and remembers them. The caller holds
  // the file's lock (hold()).
  void save(const ValueStore& values, const HostSettings& settings, const std::string& source,
            const DeviceContact* contact = nullptr) override;
  std::unique_ptr<Hold> hold() override;
  // The caller holds the file's lock.
  std::vector<DataSetConflict> takeIn(Session& session, HostSettings& settings,
                                      const std::set<std::string>& changing,
                                      OnConflict rule) override;
  std::string where() const override { return path_; }

 private:
  void remember(const ValueStore& values, const HostSettings& settings,
                std::optional<std::string> text);

  std::string path_;
  std::optional<std::string> text_;  // the file as last read or written
  ValueMap values_;
  HostSettings settings_;
};

}  // namespace host

// The project file shared by a long-running owner (the server) with other
// runs (the command line): the file is the one truth of the data set. Before
// the owner works with its values it takes in what others wrote since it
// last read or wrote the file; a parameter changed on disk and here since
// then is a conflict, never silently overwritten.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/core/host_items.h"
#include "host/core/session.h"

namespace host {

// A parameter changed both in the file and here (names UTF-8).
struct ProjectConflict {
  std::string name;
  std::optional<CDDCommonVariant> before;  // as last read or written
  std::optional<CDDCommonVariant> onDisk;  // the file's value now
  std::optional<CDDCommonVariant> here;    // the value changed here
};

class ProjectSync {
 public:
  // Remembers the file as the session holds it now (just loaded).
  ProjectSync(std::string path, Session& session, const HostSettings& settings);

  enum class OnConflict {
    kTakeDisk,  // the change here is refused: the file's value is taken
    kKeepHere,  // the change here was made already (on the device): it stays
  };

  // When the file changed since it was last read or written, its values
  // come into the session and settings. `changing` (Windows-1252 names) are
  // about to change here, or changed here since: each of them the file
  // changed too is a conflict. The caller holds the file's lock. UsageError
  // for a file that no longer loads (nothing is taken then).
  std::vector<ProjectConflict> refresh(Session& session, HostSettings& settings,
                                       const std::set<std::string>& changing, OnConflict rule);

  // Writes the session's values and settings and remembers them. The caller
  // holds the file's lock.
  void save(Session& session, const HostSettings& settings);

  const std::string& path() const { return path_; }

 private:
  void remember(Session& session, const HostSettings& settings, std::optional<std::string> text);

  std::string path_;
  std::optional<std::string> text_;  // the file as last read or written
  std::map<std::string, CDDCommonVariant> values_;
  HostSettings settings_;
};

}  // namespace host

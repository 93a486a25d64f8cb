// The offline data set of one device in a project file: every value the host
// keeps for it and the host's own settings (the bus address).
//
//   {"format": "ddhost-project", "version": 1,
//    "host": {"__TSR__BusAddress": {"int": 126}},
//    "values": {"phys_tag_desc": {"string": "TANK-07"}, ...}}
//
// Names and texts are UTF-8, values in the one-key form of --json. Every
// value loaded goes through the value checker; a file that is refused
// changes nothing. Saving writes the whole file atomically.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/core/host_items.h"
#include "host/core/session.h"

namespace host {

inline constexpr int kProjectFormatVersion = 1;

// Loads the file into the session's values and returns the host settings.
// A file that does not exist yet is a fresh project: defaults, no change.
// UsageError for a file that does not parse (naming file, line and column),
// has another format or version, or holds a value the checker refuses.
HostSettings loadProject(const std::string& path, Session& session);

// The data set as the project file gave it, so that a run that changes
// nothing leaves the file as it is (no rewrite, no fsync).
struct ProjectAsLoaded {
  bool existed = false;
  std::map<std::string, CDDCommonVariant> values;
  HostSettings settings;
};

// loadProject, and what the session holds from the file right after it.
HostSettings loadProject(const std::string& path, Session& session, ProjectAsLoaded& asLoaded);

// The values of a data set's "values" object (UTF-8 names, the one-key
// form), each checked as a project file's: UsageError "WHERE: why" for the
// first refused, before anything is set. The names are Windows-1252.
std::vector<std::pair<std::string, CDDCommonVariant>> checkedDataSetValues(
    const std::string& where, const nlohmann::json& section, Session& session);

// The file's text for the session's values and the settings.
std::string projectFileText(const ValueStore& values, const HostSettings& settings);

// Writes the session's values and the settings.
void saveProject(const std::string& path, const ValueStore& values, const HostSettings& settings);

// saveProject, unless the file existed and the values and settings are
// still as loaded (each value of the same type and equal). Returns whether
// the file was written.
bool saveProjectIfChanged(const std::string& path, const ValueStore& values,
                          const HostSettings& settings, const ProjectAsLoaded& asLoaded);

// The parsed form of a file's JSON text; UsageError "FILE: line L, column
// C: what is wrong" for text that does not parse.
nlohmann::json parseJsonFile(const std::string& path, const std::string& text);

}  // namespace host

// A device's parameter set as a file to keep and exchange: the device
// parameters of the data set (the variables that commands carry), not the
// host's own settings, identity copies or placeholders. JSON or CSV by the
// file's extension; the same data set gives the same bytes.
//
//   {"format": "ddhost-parameters", "version": 1,
//    "parameters": {"phys_tag_desc": {"string": "TANK-07"}, ...}}
//
//   name,type,value
//   phys_tag_desc,string,"TANK-07"
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/core/edit_cycle.h"
#include "host/core/session.h"

namespace host {

enum class ParameterSetFormat { Json, Csv };

// By extension (.json, .csv, any case); UsageError otherwise.
ParameterSetFormat parameterSetFormatOf(const std::string& path);

// The file's text of the session's device parameters.
std::string parameterSetText(Session& session, ParameterSetFormat format);

// Writes the file atomically; returns the number of parameters.
size_t exportParameterSet(Session& session, const std::string& path);

// The parameters the file names (Windows-1252 names) and their values, each
// checked as an import checks it (a value the session holds already is
// taken as it is); the session is left as it was. UsageError as below.
std::vector<std::pair<std::string, CDDCommonVariant>> readParameterSet(Session& session,
                                                                       const std::string& path);

// Reads the file, checks every value with the value checker and takes them
// all over, or none: UsageError naming the file (and line, for CSV) at the
// first refusal. Returns what changed in the data set.
std::vector<ValueChange> importParameterSet(Session& session, const std::string& path);

}  // namespace host

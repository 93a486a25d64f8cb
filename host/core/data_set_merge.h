// Taking in what others stored: the rule a long-running owner of a data set
// (the server) follows for a project file and a plant device alike.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/core/data_set_store.h"

namespace host {

using ValueMap = std::map<std::string, CDDCommonVariant>;

// The session holds the stored values (just loaded); `here` are its values
// before that load and `before` the values as this owner last read or wrote
// them. A parameter only the store changed keeps the stored value; one only
// changed here gets its value back; one changed on both sides (or about to
// change here, `changing`) to different values is a conflict, settled by
// `rule`.
std::vector<DataSetConflict> mergeStored(ValueStore& store, const ValueMap& here,
                                         const ValueMap& before,
                                         const std::set<std::string>& changing, OnConflict rule);

// The edited marks and the bus address: what the store changed since
// `before` is taken into `current`.
HostSettings mergedSettings(const HostSettings& current, const HostSettings& before,
                            const HostSettings& stored);

}  // namespace host

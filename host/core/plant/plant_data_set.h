// A session's values as a plant device's data set: the project file's names
// (UTF-8) and value encoding (the one-key JSON form, as compact text).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/core/value_store.h"

namespace host::plant {

std::vector<std::pair<std::string, std::string>> dataSetOf(const ValueStore& values);

}  // namespace host::plant

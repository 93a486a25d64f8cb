// Items written as JSON straight into a JsonWriter: the same bytes as
// itemJson(...).dump(2), for outputs too large to build as a tree first.
#pragma once

#include <optional>

#include "ddlib/ddlib.h"
#include "host/core/json_writer.h"

namespace host {

void writeItemJson(JsonWriter& writer, const CDDObject& item, std::optional<bool> valid);

}  // namespace host

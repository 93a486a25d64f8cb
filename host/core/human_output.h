// The readable form of items for people: aligned, in one language.
#pragma once

#include <optional>
#include <string>

#include "ddlib/ddlib.h"

namespace host {

// A block of lines describing every attribute of a calculated item.
std::string describeItem(const CDDObject& item, std::optional<bool> valid,
                         const std::string& language);

// A value as a person reads it: 5, 0.5, "text" (UTF-8), true, or "-".
std::string formatValue(const CDDCommonVariant& value);

}  // namespace host

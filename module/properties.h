// Named properties a module may give its host. This device has none, but the
// lookups work on any table.
#pragma once

#include <span>

#include "ddlib/strpp.h"

namespace module {

struct Property {
  const char* name;
  const char* value;
};

// This device's properties: none.
extern const std::span<const Property> deviceProperties;

// The names of the properties that have a value, joined with ",".
CStrPP propertyNames(std::span<const Property> table);

// The value of the first property of that name; the empty text if none.
CStrPP propertyValue(std::span<const Property> table, const CStrPP& name);

}  // namespace module

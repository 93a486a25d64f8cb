/*
 * Looks up property names and values in any property table; this device's table is empty.
 */
#include "module/properties.h"

namespace module {

const std::span<const Property> deviceProperties{};

CStrPP propertyNames(std::span<const Property> table) {
  CStrPP names;
  for (const Property& property : table) {
    if (CStrPP(property.value).Length() == 0) continue;
    // A comma goes only between names: "a" and "b", both with values, give "a,b", with no comma at
    // the end.
    if (names.Length() != 0) names.AddStr(",");
    names.AddStr(property.name);
  }
  return names;
}

CStrPP propertyValue(std::span<const Property> table, const CStrPP& name) {
  for (const Property& property : table) {
    if (CStrPP(property.name).strCompare(name) == 0) return property.value;
  }
  return CStrPP();
}

}  // namespace module

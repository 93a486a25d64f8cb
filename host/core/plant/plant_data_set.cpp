/*
 * Turns each stored value into a pair of its name, converted from Windows-1252 to UTF-8, and its
 * compact one-key JSON text, in the store's iteration order.
 */
#include "host/core/plant/plant_data_set.h"

#include "host/core/json_output.h"
#include "host/core/text.h"

namespace host::plant {

std::vector<std::pair<std::string, std::string>> dataSetOf(const ValueStore& values) {
  std::vector<std::pair<std::string, std::string>> dataSet;
  dataSet.reserve(values.all().size());
  for (const auto& [name, value] : values.all()) {
    dataSet.emplace_back(cp1252ToUtf8(name), variantJson(value).dump());
  }
  return dataSet;
}

}  // namespace host::plant

#include "engine/data_category.h"

namespace engine {

namespace {
constexpr ItemId kFirstBusConfiguration = 441;  // _TSRGSD_SIFlag
constexpr ItemId kLastBusConfiguration = 465;   // _TSRGSD_ChannelProtectionSlot01
constexpr uint16_t kBusConfigurationCategory = 3;

constexpr std::array<uint16_t, kItemTableSize> makeTable() {
  std::array<uint16_t, kItemTableSize> table{};
  for (ItemId id = kFirstBusConfiguration; id <= kLastBusConfiguration; ++id) {
    table[id] = kBusConfigurationCategory;
  }
  return table;
}
}  // namespace

// Constant-initialised: filled before any code of the module runs.
std::array<uint16_t, kItemTableSize> dataCategoryTable = makeTable();

}  // namespace engine

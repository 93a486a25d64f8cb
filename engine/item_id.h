// Item numbers of this device: 1..483 name items, 0 names none, and every
// per-item table has one entry per number 0..483.
#pragma once

#include <cstdint>

namespace engine {

using ItemId = int32_t;
constexpr int kItemTableSize = 484;
constexpr ItemId kFirstItem = 1;
constexpr ItemId kLastItem = 483;

inline bool isItemId(ItemId id) {
  return id >= kFirstItem && id <= kLastItem;
}

}  // namespace engine

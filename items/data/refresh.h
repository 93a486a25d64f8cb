// Refresh relations: which variables the host reads again after others have
// changed.
#pragma once

#include <span>

#include "items/data/item_ref.h"

namespace items {

struct RefreshRow {
  ItemRef relation;
  std::span<const ItemRef> changed;  // a change of one of these...
  std::span<const ItemRef> reread;   // ...makes the host read these again
};

extern const std::span<const RefreshRow> kRefreshRows;

// The row of a refresh relation's ItemId; null for any other number.
const RefreshRow* refreshOfItem(engine::ItemId id);

}  // namespace items

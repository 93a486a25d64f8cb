// The handling of the overfill protection depends on the write locking, so
// the host reads it again whenever the locking changes.
#include "items/data/refresh.h"

namespace items {

namespace {
constexpr ItemRef kWriteLocking[] = {{437, "phys_write_locking"}};
constexpr ItemRef kOverfillProtection[] = {{344, "trans1_overfill_protection"}};

constexpr RefreshRow kRows[] = {
    {{433, "phys_write_locking_trans1_overfill_protection"}, kWriteLocking, kOverfillProtection},
};
}  // namespace

const std::span<const RefreshRow> kRefreshRows{kRows};

const RefreshRow* refreshOfItem(engine::ItemId id) {
  for (const RefreshRow& row : kRows) {
    if (row.relation.id == id) return &row;
  }
  return nullptr;
}

}  // namespace items

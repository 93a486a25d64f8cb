// The catalogue of the device: every item with its number, name and kind.
#pragma once

#include "ddlib/enums.h"
#include "engine/item_id.h"

namespace items {

struct CatalogueRow {
  engine::ItemId id;
  const char* name;
  enumDDObjectKind kind;
};

constexpr int kCatalogueSize = 483;

// Rows in ItemId order; row n-1 describes item n.
extern const CatalogueRow kCatalogue[kCatalogueSize];

// The row of an item number 1..483; null for any other number.
inline const CatalogueRow* catalogueRow(engine::ItemId id) {
  return engine::isItemId(id) ? &kCatalogue[id - 1] : nullptr;
}

inline bool isOfKind(engine::ItemId id, enumDDObjectKind kind) {
  const CatalogueRow* row = catalogueRow(id);
  return row != nullptr && row->kind == kind;
}

}  // namespace items

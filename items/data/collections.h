// The device's collections: named groups of variables that menus refer to by
// member name.
#pragma once

#include <span>

#include "items/data/item_ref.h"

namespace items {

struct MemberRow {
  const char* name;  // the member's name inside its collection
  ItemRef item;      // the item the member stands for
  const char* description;
};

struct CollectionRow {
  ItemRef collection;
  std::span<const MemberRow> members;  // in the order they are added
};

extern const std::span<const CollectionRow> kCollectionRows;

// The row of a collection ItemId; null for any other number.
const CollectionRow* collectionOfItem(engine::ItemId id);

}  // namespace items

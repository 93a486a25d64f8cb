// The device's three blocks, which every bus command names.
#pragma once

#include <span>

#include "ddlib/enums.h"
#include "items/data/item_ref.h"

namespace items {

struct BlockRow {
  ItemRef block;
  enumDDBlockType type;
  int number;
  enumDDBlockKind kind;
};

extern const std::span<const BlockRow> kBlockRows;

// The row of a block ItemId; null for any other number.
const BlockRow* blockOfItem(engine::ItemId id);

}  // namespace items

// An item named in a data table by number and name. The number is what the
// code uses; the name keeps the tables readable and is checked against the
// catalogue by the tests.
#pragma once

#include "engine/item_id.h"

namespace items {

struct ItemRef {
  engine::ItemId id = 0;
  const char* name = nullptr;
};

}  // namespace items

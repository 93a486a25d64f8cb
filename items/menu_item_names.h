// Finding the items a menu table names in the catalogue, by name: the
// tables read like the device description and name what they show.
#pragma once

#include <string_view>

#include "engine/item_id.h"

namespace items {

// The ItemId of the item of that name; 0 (no item) when there is none.
engine::ItemId menuItemIdByName(std::string_view name);

}  // namespace items

// The order in which the catalogue build hands the host each variable's
// (empty) relation set.
#pragma once

#include <span>

#include "engine/item_id.h"

namespace items {

extern const std::span<const engine::ItemId> kVariableRelationOrder;

}  // namespace items

// A menu item that stands for one member of a collection. The host resolves
// the member: the item it stands for, its description and its help all come
// from the host's copy of the collection.
#pragma once

#include <optional>

#include "ddsdk/host_interfaces.h"
#include "engine/cleanup_chain.h"

namespace engine {
class AttributeCalculation;
}

namespace items {

// The menu item, or null when the host cannot supply the collection copy or
// the member; what the host hands back is released by `chain`.
std::optional<CDDMenuItem> buildMemberReference(engine::AttributeCalculation& calc,
                                                CalculationContext* context,
                                                engine::CleanupChain& chain,
                                                CDDDefinition& collection, const char* member);

}  // namespace items

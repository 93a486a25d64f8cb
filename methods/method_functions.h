// The two faces of a method item: its attribute calculation and its body.
#pragma once

#include <cstdint>

#include "ddsdk/host_interfaces.h"
#include "engine/item_id.h"

namespace engine {
class AttributeCalculation;
}

namespace methods {

CDDObject* calculateMethod(engine::AttributeCalculation& calc, CalculationContext* context,
                           CDDObject* object);

// Runs the body of the method `id`, which the caller has checked to be a
// method of this device.
int32_t executeMethod(engine::AttributeCalculation& calc, engine::ItemId id,
                      CalculationContext* context, CDDMethod* method, MethodArgument argument,
                      bool suppressAbort);

}  // namespace methods

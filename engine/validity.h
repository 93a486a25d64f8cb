// Whether a variable, menu or method is valid at this moment.
#pragma once

#include "ddsdk/host_interfaces.h"
#include "engine/item_id.h"

namespace engine {

class AttributeCalculation;

// Menus, methods and most variables are always valid.
bool constantValidity();

// The validity of a variable: constant, or following the current value of
// its controlling variable.
bool variableValidity(AttributeCalculation& calc, CalculationContext* context, ItemId variable);

}  // namespace engine

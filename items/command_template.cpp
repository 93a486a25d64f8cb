// Placeholder until the command data is in place: the command is only marked calculated.
#include "items/item_functions.h"

namespace items {

CDDObject* calculateCommand(AttributeCalculation&, CalculationContext*, CDDObject* object) {
  object->putAttributesAvailable(true);
  return object;
}

}  // namespace items

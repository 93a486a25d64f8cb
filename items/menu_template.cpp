// Placeholder until the menu data is in place: the menu is only marked calculated.
#include "items/item_functions.h"

namespace items {

CDDObject* calculateMenu(AttributeCalculation&, CalculationContext*, CDDObject* object) {
  object->putAttributesAvailable(true);
  return object;
}

}  // namespace items

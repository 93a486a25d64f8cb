// Placeholder until the variable data is in place: the variable is only marked calculated.
#include "items/item_functions.h"

namespace items {

CDDObject* calculateVariable(AttributeCalculation&, CalculationContext*, CDDObject* object) {
  object->putAttributesAvailable(true);
  return object;
}

}  // namespace items

namespace items {
VariableTemplateInfo variableTemplateInfo(engine::ItemId) {
  return {0, 0};
}
}  // namespace items

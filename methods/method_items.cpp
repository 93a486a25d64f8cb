// Placeholder until the method data and bodies are in place.
#include "methods/method_functions.h"

namespace methods {

CDDObject* calculateMethod(engine::AttributeCalculation&, CalculationContext*, CDDObject* object) {
  object->putAttributesAvailable(true);
  return object;
}

int32_t executeMethod(engine::AttributeCalculation&, engine::ItemId, CalculationContext*,
                      CDDMethod*, MethodArgument, bool) {
  return -1;
}

}  // namespace methods

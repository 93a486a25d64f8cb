// Placeholder until the collection, block and refresh data is in place.
#include "items/item_functions.h"

namespace items {

namespace {
CDDObject* markCalculated(CDDObject* object) {
  object->putAttributesAvailable(true);
  return object;
}
}  // namespace

CDDObject* calculateCollection(AttributeCalculation&, CalculationContext*, CDDObject* object) {
  return markCalculated(object);
}
CDDObject* calculateBlock(AttributeCalculation&, CalculationContext*, CDDObject* object) {
  return markCalculated(object);
}
CDDObject* calculateRefresh(AttributeCalculation&, CalculationContext*, CDDObject* object) {
  return markCalculated(object);
}

}  // namespace items

// The one template of every refresh relation: the variables to read again
// and the variables whose change calls for it.
#include <span>

#include "engine/attribute_calculation.h"
#include "engine/module_owned.h"
#include "items/data/refresh.h"
#include "items/item_functions.h"

namespace items {

namespace {
void insertAll(AttributeCalculation& calc, std::span<const ItemRef> variables,
               CDDVariableDefinitionSet& set) {
  for (const ItemRef& variable : variables) set.Insert(calc.definition(variable.id));
}
}  // namespace

CDDObject* calculateRefresh(AttributeCalculation& calc, CalculationContext*, CDDObject* object) {
  CDDRefresh* refresh = object->CastToRefresh();
  const RefreshRow* row =
      refreshOfItem(static_cast<engine::ItemId>(object->getcDefinition()->getID()));
  if (refresh == nullptr || row == nullptr) return object;

  refresh->setReread(engine::makeOwned<CDDVariableDefinitionSet>());
  insertAll(calc, row->reread, *refresh->getReread());
  refresh->setChanged(engine::makeOwned<CDDVariableDefinitionSet>());
  insertAll(calc, row->changed, *refresh->getChanged());
  refresh->putAttributesAvailable(true);
  return refresh;
}

}  // namespace items

// The one template of every collection: an empty label and the members in
// order, each with the definition of the item it stands for.
#include <memory>

#include "engine/attribute_calculation.h"
#include "engine/module_owned.h"
#include "items/data/collections.h"
#include "items/item_functions.h"

namespace items {

CDDObject* calculateCollection(AttributeCalculation& calc, CalculationContext*, CDDObject* object) {
  CDDCollection* collection = object->CastToCollection();
  const CollectionRow* row =
      collectionOfItem(static_cast<engine::ItemId>(object->getcDefinition()->getID()));
  if (collection == nullptr || row == nullptr) return object;

  // No collection has a label of its own; the empty text says so explicitly.
  collection->putLabel(CStrPP(""));
  collection->setMemberSet(engine::makeOwned<CDDMemberSet>());
  for (const MemberRow& entry : row->members) {
    std::unique_ptr<CDDMember> member(engine::makeOwned<CDDMember>(CStrPP(entry.name)));
    member->putDefinition(calc.definition(entry.item.id));
    member->putDescription(CStrPP(entry.description));
    member->putHelp(CStrPP(""));
    collection->getMemberSet()->Add(*member);
  }
  collection->putAttributesAvailable(true);
  return collection;
}

}  // namespace items

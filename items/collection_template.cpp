// The one template of every collection: an empty label and the members in
// order, each with the definition of the item it stands for.
#include <utility>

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
  auto* members = engine::makeOwned<CDDMemberSet>();
  collection->setMemberSet(members);
  for (const MemberRow& entry : row->members) {
    CDDMember member{CStrPP(entry.name)};
    member.putDefinition(calc.definition(entry.item.id));
    member.putDescription(CStrPP(entry.description));
    member.putHelp(CStrPP(""));
    members->Add(std::move(member));
  }
  collection->putAttributesAvailable(true);
  return collection;
}

}  // namespace items

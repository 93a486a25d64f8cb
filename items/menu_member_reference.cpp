#include "items/menu_member_reference.h"

#include <utility>

#include "engine/attribute_calculation.h"

namespace items {

std::optional<CDDMenuItem> buildMemberReference(engine::AttributeCalculation& calc,
                                                CalculationContext* context,
                                                engine::CleanupChain& chain,
                                                CDDDefinition& collection, const char* member) {
  ItemStore& store = calc.itemStore();

  // The item the member stands for.
  CDDCollection* copy = chain.Add(store.CopyCollection(context, &collection));
  if (copy == nullptr) return std::nullopt;
  CDDObject* target = chain.Add(store.ResolveMember(context, copy, CStrPP(member)));
  if (target == nullptr) return std::nullopt;
  std::optional<CDDMenuItem> item(std::in_place, *target->getDefinition());

  // The member's own texts, from a fresh copy that goes as soon as they are
  // taken over.
  std::unique_ptr<CDDCollection> texts(store.CopyCollection(context, &collection));
  // Only read: the host's copy may share its member set with other copies.
  const CDDMemberSet* members = texts ? std::as_const(*texts).getMemberSet() : nullptr;
  const CDDMember* found = members ? members->getItem(CStrPP(member)) : nullptr;
  if (found == nullptr) return std::nullopt;
  item->putDescription(found->getDescription());
  item->putHelp(found->getHelp());
  return item;
}

}  // namespace items

// Tells the host, once the items are known, which variables each command's
// transaction sends (request) and receives (reply), and hands over one
// definition set per variable (none of this device's variables relates to
// another, so these sets are empty).
#include "engine/relation_sets.h"

#include <memory>

#include "engine/attribute_calculation.h"
#include "engine/module_owned.h"
#include "items/data/commands.h"
#include "items/data/variable_relations.h"

namespace engine {

namespace {

// The one transaction every command of the device has.
constexpr int kTransactionNumber = 0;

void addCommandRelations(AttributeCalculation& calc, ItemId command,
                         const items::CommandOfRow& found) {
  std::unique_ptr<CDDTransactionRef> reference(
      makeOwned<CDDTransactionRef>(kTransactionNumber, calc.definition(command)));
  std::unique_ptr<CDDDefinitionSet> request(makeOwned<CDDDefinitionSet>());
  std::unique_ptr<CDDDefinitionSet> reply(makeOwned<CDDDefinitionSet>());

  // One entry per data item, so a variable that fills two fields is there twice.
  CDDDefinitionSet& carried = found.operation == DDOPERATION_WRITE ? *request : *reply;
  for (const items::DataItemRow& field : found.row->dataItems()) {
    carried.Insert(calc.definition(field.variable));
  }

  calc.itemStore().AddRequestVariables(reference.get(), request.get());
  calc.itemStore().AddReplyVariables(reference.get(), reply.get());
  request.reset();
  reply.reset();
  reference.reset();
}

}  // namespace

void buildRelationSets(AttributeCalculation& calc) {
  for (ItemId id = kFirstItem; id <= kLastItem; ++id) {
    const items::CommandOfRow found = items::commandOfItem(id);
    if (found.row != nullptr) addCommandRelations(calc, id, found);
  }

  // The variable pass asks for ItemStore once and keeps it for all its calls.
  ItemStore& store = calc.itemStore();
  for (ItemId variable : items::kVariableRelationOrder) {
    std::unique_ptr<CDDDefinitionSet> related(makeOwned<CDDDefinitionSet>());
    store.AddVariableRelations(&calc.definition(variable), related.get());
  }
}

}  // namespace engine

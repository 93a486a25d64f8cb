// The one template of every bus command: the block the parameter lives in,
// its relative index, read or write, and one transaction whose request
// (write) or reply (read) lists the variables of the parameter's fields.
#include <utility>

#include "engine/attribute_calculation.h"
#include "engine/cleanup_chain.h"
#include "engine/module_owned.h"
#include "items/data/commands.h"
#include "items/item_functions.h"

namespace items {

namespace {

using engine::makeOwned;

// Every command of the device has this one transaction.
constexpr int kTransactionNumber = 0;

void addDataItems(AttributeCalculation& calc, const CommandRow& row, CDDDataItemList& list) {
  for (const DataItemRow& field : row.dataItems()) {
    CDDDataItem item;
    item.putKind(DDDATAITEM_REFERENCE);
    item.getReference()->putDefinition(calc.definition(field.variable));
    item.putMask(field.mask);
    list.Add(std::move(item), -1, -1);
  }
}

}  // namespace

CDDObject* calculateCommand(AttributeCalculation& calc, CalculationContext* context,
                            CDDObject* object) {
  CDDCommand* command = object->CastToCommand();
  const CommandOfRow found =
      commandOfItem(static_cast<engine::ItemId>(object->getcDefinition()->getID()));
  if (command == nullptr || found.row == nullptr) return object;
  const CommandRow& row = *found.row;
  const bool writes = found.operation == DDOPERATION_WRITE;

  engine::CleanupChain chain;
  // A host that has no copy of the block leaves the command without one
  // rather than handing us nothing to dereference.
  if (CDDBlock* block =
          chain.Add(calc.itemStore().CopyBlock(context, &calc.definition(row.block.id)))) {
    command->putBlock(*block);
  }
  command->setIndex(makeOwned<CDDIndex>(row.index));
  command->putOperation(found.operation);
  command->setTransactionSet(makeOwned<CDDTransactionSet>());

  // Both lists are present; the one the command does not use stays empty.
  CDDTransaction transaction(kTransactionNumber);
  transaction.setRequest(makeOwned<CDDDataItemList>());
  if (writes) addDataItems(calc, row, *transaction.getRequest());
  transaction.setReply(makeOwned<CDDDataItemList>());
  if (!writes) addDataItems(calc, row, *transaction.getReply());
  command->getTransactionSet()->Insert(std::move(transaction));

  command->putAttributesAvailable(true);
  return command;
}

}  // namespace items

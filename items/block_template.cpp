// The one template of every block: type, number and block kind.
#include "items/data/blocks.h"
#include "items/item_functions.h"

namespace items {

CDDObject* calculateBlock(AttributeCalculation&, CalculationContext*, CDDObject* object) {
  CDDBlock* block = object->CastToBlock();
  const BlockRow* row = blockOfItem(static_cast<engine::ItemId>(object->getcDefinition()->getID()));
  if (block == nullptr || row == nullptr) return object;

  block->putType(row->type);
  block->putNumber(row->number);
  block->putBlockKind(row->kind);
  block->putAttributesAvailable(true);
  return block;
}

}  // namespace items

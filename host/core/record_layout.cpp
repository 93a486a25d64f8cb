#include "host/core/record_layout.h"

#include <algorithm>

#include "host/core/session.h"

namespace host {

namespace {

constexpr int kFloatSize = 4;
constexpr int kDoubleSize = 8;

const CDDDataItemList& transferredItems(const CDDCommand& command) {
  const CDDTransactionSet* set = command.getTransactionSet();
  if (set == nullptr || set->Count() == 0)
    throw RecordLayoutError("the command has no transaction");
  const CDDTransaction& transaction = set->getItem(0);
  const bool writes = command.getOperation() == DDOPERATION_WRITE;
  const CDDDataItemList* list = writes ? transaction.getRequest() : transaction.getReply();
  if (list == nullptr) {
    throw RecordLayoutError(writes ? "the write command has no request list"
                                   : "the read command has no reply list");
  }
  return *list;
}

}  // namespace

RecordLayout recordLayout(const CDDCommand& command, const VariableSizeOf& sizeOf) {
  const CDDDataItemList& items = transferredItems(command);
  RecordLayout layout;
  // The byte that the masked fields seen since the last whole field share.
  int sharedOffset = 0;
  long sharedBits = 0;
  for (int i = 0; i < items.Count(); ++i) {
    const CDDDataItem& item = items.getItem(i);
    const CDDDefinition& variable = item.reference().getDefinition();
    const std::string name = variable.getName().bytes();
    const std::optional<int> size = sizeOf(variable);
    if (!size || *size <= 0) throw RecordLayoutError("the size of " + name + " is unknown");

    const long mask = item.getMask();
    // A masked field joins the shared byte unless its bits are taken already;
    // then (or after a whole field) it starts a byte of its own.
    const bool joinsShared = mask != 0 && sharedBits != 0 && (sharedBits & mask) == 0;
    const int offset = joinsShared ? sharedOffset : layout.length;
    if (mask == 0) {
      sharedBits = 0;
    } else if (joinsShared) {
      sharedBits |= mask;
    } else {
      sharedOffset = offset;
      sharedBits = mask;
    }
    layout.fields.push_back(RecordField{name, offset, *size, mask});
    layout.length = std::max(layout.length, offset + *size);
  }
  return layout;
}

std::optional<int> variableSize(const CDDVariable& variable) {
  const CDDType* type = variable.getTypeInfo();
  if (type == nullptr) return std::nullopt;
  if (type->getSize()) return *type->getSize();
  if (type->getType() == DDTYPE_FLOAT) return kFloatSize;
  if (type->getType() == DDTYPE_DOUBLE) return kDoubleSize;
  return std::nullopt;
}

RecordLayout recordLayout(Session& session, const ItemEntry& command) {
  const std::unique_ptr<CDDObject> calculated = session.calculate(command);
  const CDDCommand* asCommand = calculated->CastToCommand();
  if (asCommand == nullptr) throw RecordLayoutError(command.name + " is not a command");
  return recordLayout(session, *asCommand);
}

RecordLayout recordLayout(Session& session, const CDDCommand& calculated) {
  return recordLayout(calculated, [&session](const CDDDefinition& variable) -> std::optional<int> {
    const ItemEntry* entry = session.findById(variable.getID());
    if (entry == nullptr || entry->kindCode != DDKIND_VARIABLE) return std::nullopt;
    // A variable whose calculation asks nothing is read from the object the
    // session keeps, not calculated again for its size.
    std::shared_ptr<CDDObject> holder;
    return variableSize(*session.calculatedForReading(*entry, holder).CastToVariable());
  });
}

}  // namespace host

// Finds a variable's row by ItemId across the group tables.
#include <array>

#include "items/data/variables.h"

namespace items {

namespace {

using RowIndex = std::array<const VariableRow*, engine::kItemTableSize>;

RowIndex buildIndex() {
  RowIndex index{};
  for (VariableRows group :
       {blockHeaderVariables(), standardBlockVariables(), physicalBlockVariables(),
        transducerBlockVariables(), functionBlockVariables(), localVariables(),
        communicationVariables(), busConfigurationVariables(), identityVariables()}) {
    for (const VariableRow& row : group) index.at(row.id) = &row;
  }
  return index;
}

}  // namespace

const VariableRow* variableRow(engine::ItemId id) {
  static const RowIndex index = buildIndex();
  if (id < 0 || id >= engine::kItemTableSize) return nullptr;
  return index[id];
}

}  // namespace items

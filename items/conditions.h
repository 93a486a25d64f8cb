// Conditional attributes: the current value of another variable, asked of
// the host's ItemStore, decides between alternatives.
#pragma once

#include "ddsdk/host_interfaces.h"
#include "engine/attribute_calculation.h"
#include "engine/cleanup_chain.h"
#include "items/data/variable_row.h"

namespace items {

class HostValues {
 public:
  HostValues(engine::AttributeCalculation& calc, CalculationContext* context,
             engine::CleanupChain& chain)
      : calc_(calc), context_(context), chain_(chain) {}

  // One question to the host: the variable's current value, kept by the
  // chain. Null when the host has none.
  const CDDCommonVariant* ask(engine::ItemId variable);

  // One question, one comparison with the int constant. A missing value
  // equals nothing.
  bool equals(engine::ItemId variable, long constant);

  // The alternative of the condition, left to right, asking afresh for each
  // comparison and stopping at the first that holds.
  bool holds(const Condition& condition);

  // The enumerators of the branch the referenced value selects.
  Enumerators select(const ConditionalEnumeration& enumeration);

 private:
  engine::AttributeCalculation& calc_;
  CalculationContext* context_;
  engine::CleanupChain& chain_;
};

}  // namespace items

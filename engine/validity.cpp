#include "engine/validity.h"

#include "engine/attribute_calculation.h"
#include "engine/cleanup_chain.h"
#include "engine/module_owned.h"

namespace engine {

namespace {

// A variable that is valid only while another variable holds one value.
struct ConditionalValidity {
  ItemId variable;
  ItemId controlledBy;
  int validWhen;
};

constexpr ConditionalValidity kConditionalValidity[] = {
    {192, 191, 0},  // func1_DI_fsafe_value: only with the default value as fail-safe output
    {338, 336, 0},  // trans1_frequency_switch_low_ld: density switch >0,5 g/cm3
    {339, 336, 0},  // trans1_frequency_switch_high_ld
    {340, 336, 1},  // trans1_frequency_switch_low_hd: density switch >0,7 g/cm3
    {341, 336, 1},  // trans1_frequency_switch_high_hd
};

bool conditionalValidity(AttributeCalculation& calc, CalculationContext* context,
                         const ConditionalValidity& condition) {
  CleanupChain chain;
  bool result = true;
  auto* constant = makeOwned<CDDCommonVariant>(condition.validWhen);
  CDDCommonVariant* value = chain.Add(
      calc.itemStore().GetVariableValue(context, &calc.definition(condition.controlledBy)));
  // A host that has no value gives nothing; nothing equals the constant then.
  result = value != nullptr && *value == *constant;
  delete constant;
  return result;
}

}  // namespace

bool constantValidity() {
  CleanupChain chain;
  const bool result = true;
  return result;
}

bool variableValidity(AttributeCalculation& calc, CalculationContext* context, ItemId variable) {
  for (const ConditionalValidity& condition : kConditionalValidity) {
    if (condition.variable == variable) return conditionalValidity(calc, context, condition);
  }
  return constantValidity();
}

}  // namespace engine

/*
 * Answers conditional attributes by asking the host's ItemStore, through the calculation's
 * context, for another variable's current value, and each answer goes to the cleanup chain.
 * Comparisons turn the constant into an int variant, and a missing value matches nothing.
 */
#include "items/conditions.h"

namespace items {

namespace {

bool sameValue(const CDDCommonVariant* value, long constant) {
  return value != nullptr && CDDCommonVariant(static_cast<int>(constant)) == *value;
}

}  // namespace

const CDDCommonVariant* HostValues::ask(engine::ItemId variable) {
  return chain_.Add(calc_.itemStore().GetVariableValue(context_, &calc_.definition(variable)));
}

bool HostValues::equals(engine::ItemId variable, long constant) {
  return sameValue(ask(variable), constant);
}

bool HostValues::holds(const Condition& condition) {
  for (long constant : condition.anyOf) {
    if (equals(condition.variable, constant)) return true;
  }
  return false;
}

Enumerators HostValues::select(const ConditionalEnumeration& enumeration) {
  if (enumeration.askOnce) {
    const CDDCommonVariant* asked = ask(enumeration.variable);
    if (asked == nullptr) return enumeration.otherwise;
    const CDDCommonVariant value = *asked;
    for (const EnumerationBranch& branch : enumeration.branches) {
      if (sameValue(&value, branch.equals)) return branch.enumerators;
    }
    return enumeration.otherwise;
  }
  // Without askOnce each branch asks the host again; with askOnce one answer, copied, is compared
  // with every branch.
  for (const EnumerationBranch& branch : enumeration.branches) {
    if (equals(enumeration.variable, branch.equals)) return branch.enumerators;
  }
  return enumeration.otherwise;
}

}  // namespace items

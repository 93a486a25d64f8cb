/*
 * Routes one untyped item to the typed Calculate entry of its class, so a host can calculate any
 * item with one call. The casts are tried in turn, and the first that yields a non-null pointer
 * picks the entry whose result is returned.
 */
#include "ddsdk/module_interfaces.h"

// Only the typed Calculate entries are reached here; the validity checks and ExecuteMethod stay
// with the caller.
CDDObject* ddCalculateAny(AttributeCalculationInterface& calculation, CalculationContext* context,
                          CDDObject* item) {
  // When an object casts to more than one class, the earlier test in this order wins.
  if (auto* p = item->CastToVariable()) return calculation.Calculate(context, p);
  if (auto* p = item->CastToCommand()) return calculation.Calculate(context, p);
  if (auto* p = item->CastToMenu()) return calculation.Calculate(context, p);
  if (auto* p = item->CastToEditDisplay()) return calculation.Calculate(context, p);
  if (auto* p = item->CastToMethod()) return calculation.Calculate(context, p);
  if (auto* p = item->CastToRefresh()) return calculation.Calculate(context, p);
  if (auto* p = item->CastToUnit()) return calculation.Calculate(context, p);
  if (auto* p = item->CastToWriteAsOne()) return calculation.Calculate(context, p);
  if (auto* p = item->CastToArray()) return calculation.Calculate(context, p);
  if (auto* p = item->CastToCollection()) return calculation.Calculate(context, p);
  if (auto* p = item->CastToItemArray()) return calculation.Calculate(context, p);
  if (auto* p = item->CastToConnection()) return calculation.Calculate(context, p);
  if (auto* p = item->CastToBlock()) return calculation.Calculate(context, p);
  if (auto* p = item->CastToRecord()) return calculation.Calculate(context, p);
  if (auto* p = item->CastToVariableList()) return calculation.Calculate(context, p);
  if (auto* p = item->CastToResponseCodes()) return calculation.Calculate(context, p);
  if (auto* p = item->CastToChart()) return calculation.Calculate(context, p);
  if (auto* p = item->CastToGraph()) return calculation.Calculate(context, p);
  // An item that no cast matches comes back unchanged, without any Calculate call.
  return item;
}

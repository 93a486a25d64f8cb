// The two faces of a method item: the attribute calculation every method
// shares, and the run of its body.
#include "engine/attribute_calculation.h"
#include "methods/method_functions.h"
#include "methods/method_table.h"

namespace methods {

namespace {

// The class codes a method's class flags are cleared for, in this order.
constexpr int kClearedMethodClasses[] = {2, 15, 14, 9, 10, 11, 16, 13, 18, 12};

void clearMethodClasses(CDDMethodClass& classInfo) {
  for (int code : kClearedMethodClasses) {
    classInfo.putClassInfo(static_cast<enumDDMethodClass>(code), false);
  }
}

}  // namespace

CDDObject* calculateMethod(engine::AttributeCalculation& calc, CalculationContext* context,
                           CDDObject* object) {
  CDDMethod* method = object->CastToMethod();
  const MethodRow* row = methodRow(static_cast<engine::ItemId>(object->getcDefinition()->getID()));
  if (method == nullptr || row == nullptr) return object;

  clearMethodClasses(*method->getClass());
  method->getClass()->putClassInfo(static_cast<enumDDMethodClass>(row->classCode), true);
  method->putAccess(static_cast<enumDDAccessType>(row->accessCode));
  method->putLabel(CStrPP(row->label));
  if (row->help != nullptr) method->putHelp(CStrPP(row->help));
  method->putValidity(calc.CalculateMethodValidity(context, method));
  method->putAttributesAvailable(true);
  return method;
}

int32_t executeMethod(engine::AttributeCalculation& calc, engine::ItemId id,
                      CalculationContext* context, CDDMethod*, MethodArgument argument,
                      bool suppressAbort) {
  const MethodRow* row = methodRow(id);
  if (row == nullptr) return -1;
  return runMethod(calc, *calc.host(), context, id, argument, suppressAbort, row->statements);
}

}  // namespace methods

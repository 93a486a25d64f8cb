/*
 * Connects a host to the per-item calculations. Init fills a template function and a definition
 * for each catalogue id. The validity and execute calls take the id from the object's definition,
 * check it against the catalogue's kind, and then dispatch to variableValidity, constantValidity
 * or methods::executeMethod. Messages go to the host's sink when there is one, and item lookups
 * fall back to a store that answers nothing when the host supplies none.
 */
#include "engine/attribute_calculation.h"

#include "engine/error_text.h"
#include "engine/module_owned.h"
#include "engine/validity.h"
#include "items/data/catalogue.h"
#include "items/item_functions.h"
#include "methods/method_functions.h"

namespace engine {

namespace {

// The template function of each kind of item this device has.
CalcFunction calcFunctionOfKind(enumDDObjectKind kind) {
  // Kinds without a template get nullptr, and Init stores that for their ids just as it stores a
  // real function.
  switch (kind) {
    case DDKIND_VARIABLE:
      return items::calculateVariable;
    case DDKIND_COMMAND:
      return items::calculateCommand;
    case DDKIND_MENU:
      return items::calculateMenu;
    case DDKIND_METHOD:
      return methods::calculateMethod;
    case DDKIND_COLLECTION:
      return items::calculateCollection;
    case DDKIND_BLOCK:
      return items::calculateBlock;
    case DDKIND_REFRESH:
      return items::calculateRefresh;
    default:
      return nullptr;
  }
}

// A negative id makes every caller below give up without a report: false for validity, -1 for
// execution.
ItemId idOf(const CDDObject* object) {
  return static_cast<ItemId>(object->getcDefinition()->getID());
}

}  // namespace

// host_ is only cleared, never deleted; this class does not own the host.
AttributeCalculation::~AttributeCalculation() {
  host_ = nullptr;
}

// Can run again. Functions are reassigned every time, while a definition is created only where
// none exists yet, so definitions already handed out keep their objects.
void AttributeCalculation::Init(CalcHost* host) {
  host_ = host;
  for (const items::CatalogueRow& row : items::kCatalogue) {
    functions_[row.id] = calcFunctionOfKind(row.kind);
    // Every definition exists from here on, so that a host that asks before
    // the catalogue is built gets answers, not a crash.
    if (!definitions_[row.id]) {
      // The unique_ptr slot takes ownership of the new definition for this id.
      definitions_[row.id].reset(makeOwned<CDDDefinition>(row.id, CStrPP(row.name), row.kind));
    }
  }
}

// When there is no host, or the host has no sink, the message is dropped without any error.
void AttributeCalculation::report(const CStrPP& text) const {
  MessageSink* sink = host_ != nullptr ? host_->GetMessageSink() : nullptr;
  if (sink != nullptr) sink->Report(text);
}

namespace {

// Stands in for a host that gives no ItemStore: every question is answered
// with nothing, which the templates take as they take a host without data.
class SilentItemStore final : public ItemStore {
 public:
  // Every method returns 0 or nullptr, with no side effects, so callers see an empty result
  // instead of a failure.
  long AddItem(CDDObject*) override { return 0; }
  long AddRequestVariables(CDDTransactionRef*, CDDDefinitionSet*) override { return 0; }
  long AddReplyVariables(CDDTransactionRef*, CDDDefinitionSet*) override { return 0; }
  long AddVariableRelations(CDDDefinition*, CDDDefinitionSet*) override { return 0; }
  CDDBlock* CopyBlock(CalculationContext*, CDDDefinition*) override { return nullptr; }
  CDDCollection* CopyCollection(CalculationContext*, CDDDefinition*) override { return nullptr; }
  CDDObject* ResolveMember(CalculationContext*, CDDCollection*, CStrPP) override { return nullptr; }
  CDDCommonVariant* GetVariableValue(CalculationContext*, CDDDefinition*) override {
    return nullptr;
  }
};

}  // namespace

// One silent store is shared by every instance. The host is asked again on each call, so a store
// the host provides later is used from that point on.
ItemStore& AttributeCalculation::itemStore() const {
  static SilentItemStore silent;
  ItemStore* store = host_ != nullptr ? host_->GetItemStore() : nullptr;
  return store != nullptr ? *store : silent;
}

bool AttributeCalculation::CalculateVariableValidity(CalculationContext* context,
                                                     CDDVariable* variable) {
  const ItemId id = idOf(variable);
  // A negative id returns false without a report. An id of the wrong kind is reported through the
  // sink and then returns false.
  if (id < 0) return false;
  if (!items::isOfKind(id, DDKIND_VARIABLE)) {
    report(illegalObjectIdText(kVariableValidity, variable->getcDefinition()->getName()));
    return false;
  }
  return variableValidity(*this, context, id);
}

bool AttributeCalculation::CalculateMethodValidity(CalculationContext*, CDDMethod* method) {
  const ItemId id = idOf(method);
  if (id < 0) return false;
  if (!items::isOfKind(id, DDKIND_METHOD)) {
    report(illegalObjectIdText(kMethodValidity, method->getcDefinition()->getName()));
    return false;
  }
  // Method validity does not depend on the context; every method id of the right kind gets
  // constantValidity's answer.
  return constantValidity();
}

bool AttributeCalculation::CalculateMenuValidity(CalculationContext*, CDDMenu* menu) {
  const ItemId id = idOf(menu);
  if (id < 0) return false;
  if (!items::isOfKind(id, DDKIND_MENU)) {
    report(illegalObjectIdText(kMenuValidity, menu->getcDefinition()->getName()));
    return false;
  }
  // Menus, like methods, get the constant answer once their id is of the right kind.
  return constantValidity();
}

int32_t AttributeCalculation::ExecuteMethod(CalculationContext* context, CDDMethod* method,
                                            MethodArgument argument, bool suppressAbort) {
  const ItemId id = idOf(method);
  // Failures return -1, the same value for a negative id and for a wrong kind. Only the wrong kind
  // is reported, with its own text.
  if (id < 0) return -1;
  if (!items::isOfKind(id, DDKIND_METHOD)) {
    report(errorText("illegal method ID (execute)"));
    return -1;
  }
  // suppressAbort and the argument go to methods::executeMethod unchanged, and its result becomes
  // this call's result.
  return methods::executeMethod(*this, id, context, method, argument, suppressAbort);
}

}  // namespace engine

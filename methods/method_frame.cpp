#include "methods/method_frame.h"

#include <cstring>
#include <memory>

#include "engine/attribute_calculation.h"
#include "engine/module_owned.h"

namespace methods {

namespace {
// What the frame throws to end a body early, and the only thing it catches.
constexpr int kAbort = 0;
constexpr int kAbortedResult = -2;
constexpr int kNoResult = -1;
// The options argument of every dialog.
constexpr int kDialogOptions = 0;
}  // namespace

void TextLocal::fill(const char* text) {
  std::strncpy(buffer_, text, kSize - 1);
  buffer_[kSize - 1] = '\0';
}

CStrPP MethodRun::nameOf(engine::ItemId item) const {
  return CStrPP(calc_.definition(item).getName());
}

int MethodRun::readInt(engine::ItemId variable) {
  const long value = services_.GetIntValue(nameOf(variable));
  result_ = CDDCommonVariant(value);
  return result_.getInt();
}

long MethodRun::readLong(engine::ItemId variable) {
  const long value = services_.GetLongValue(nameOf(variable));
  result_ = CDDCommonVariant(value);
  return result_.getLong();
}

void MethodRun::setInt(engine::ItemId variable, long value) {
  const bool assigned = services_.AssignInt(nameOf(variable), value);
  result_ = CDDCommonVariant(assigned);
  static_cast<void>(result_.getBool());
}

void MethodRun::setLong(engine::ItemId variable, long value) {
  const bool assigned = services_.AssignLong(nameOf(variable), value);
  result_ = CDDCommonVariant(assigned);
  static_cast<void>(result_.getBool());
}

void MethodRun::fetch(engine::ItemId command) {
  services_.ReadCommand(nameOf(command));
  abortCheck();
}

void MethodRun::send(engine::ItemId command) {
  services_.WriteCommand(nameOf(command));
  abortCheck();
}

void MethodRun::acknowledge(const char* text) {
  const int answer = services_.Acknowledge(CStrPP(text), kDialogOptions);
  result_ = CDDCommonVariant(answer);
  abortCheck();
  static_cast<void>(result_.getInt());
}

void MethodRun::editVariable(const char* prompt, engine::ItemId variable) {
  const int answer = services_.EditVariable(CStrPP(prompt), kDialogOptions, nameOf(variable));
  result_ = CDDCommonVariant(answer);
  abortCheck();
  static_cast<void>(result_.getInt());
}

void MethodRun::showMessage(const char* text) {
  services_.ShowMessage(CStrPP(text), kDialogOptions);
}

void MethodRun::closingCall() {
  services_.ClosingCall();
}

void MethodRun::handOverLocals(std::initializer_list<MethodLocal> locals) {
  std::unique_ptr<CVBCollection> collection(engine::makeOwned<CVBCollection>());
  for (const MethodLocal& local : locals) {
    // The value lives on the run's chain until the run ends; the host gets
    // a copy of it under the local's name.
    CDDCommonVariant* value =
        local.text != nullptr
            ? chain_.Add(engine::makeOwned<CDDCommonVariant>(local.text))
            : chain_.Add(engine::makeOwned<CDDCommonVariant>(static_cast<int>(local.number)));
    collection->Add(CStrPP(local.name), *value);
  }
  services_.SetLocals(collection.release());
}

void MethodRun::abortCheck() {
  if (!services_.IsAbortRequested()) return;
  if (suppressAbort_) return;
  services_.NotifyAbort(0);
  throw kAbort;
}

int32_t runMethod(engine::AttributeCalculation& calc, CalcHost& host, CalculationContext* context,
                  engine::ItemId method, MethodArgument argument, bool suppressAbort,
                  MethodStatements statements) {
  int32_t returnValue = kNoResult;
  // Declared before the services so that the services go first on every
  // way out, also when an exception other than the abort passes through.
  engine::CleanupChain chain;
  std::unique_ptr<MethodServices> services(host.CreateMethodServices(context));
  if (!services) return kNoResult;  // a host without services runs no method
  services->Initialize(context, &host, &calc.definition(method), argument);
  MethodRun run(calc, *services, chain, suppressAbort);
  try {
    statements(run);
  } catch (int) {
    services->SetResult(kAbortedResult);
  }
  returnValue = services->GetResult();
  services.reset();
  return returnValue;
}

}  // namespace methods

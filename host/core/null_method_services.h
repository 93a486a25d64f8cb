// MethodServices that answer every call neutrally: no dialogs, no values, no
// device. Used until a host command provides real services.
#pragma once

#include <memory>

#include "ddsdk/host_interfaces.h"

namespace host {

// Keeps only the locals and the result. Every query answers zero, false or nothing, every
// assignment is refused and no abort is ever requested.
class NullMethodServices final : public MethodServices {
 public:
  void Initialize(CalculationContext*, CalcHost*, CDDDefinition*, MethodArgument) override {}
  // Takes ownership of the collection and deletes any earlier one; passing null only frees the
  // current one.
  void SetLocals(CVBCollection* locals) override { locals_.reset(locals); }
  int GetResult() override { return result_; }
  void SetResult(int result) override { result_ = result; }
  bool IsAbortRequested() override { return false; }
  void NotifyAbort(int) override {}
  int Acknowledge(const CStrPP&, int) override { return 0; }
  void ShowMessage(const CStrPP&, int) override {}
  int EditVariable(const CStrPP&, int, const CStrPP&) override { return 0; }
  bool AssignInt(const CStrPP&, long) override { return false; }
  long GetIntValue(const CStrPP&) override { return 0; }
  bool AssignLong(const CStrPP&, long) override { return false; }
  long GetLongValue(const CStrPP&) override { return 0; }
  int ClosingCall() override { return 0; }
  int ReadCommand(const CStrPP&) override { return 0; }
  int WriteCommand(const CStrPP&) override { return 0; }

 private:
  std::unique_ptr<CVBCollection> locals_;
  // Starts at 0 and changes only through SetResult.
  int result_ = 0;
};

}  // namespace host

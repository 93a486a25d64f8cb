// A host for tests: records every call the module makes on the host
// interfaces, in order, and answers from values and objects the test sets.
// Objects it hands to the module are counted, so a test can check that the
// module released every one.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ddsdk/host_interfaces.h"

namespace testing_support {

// One call on a host interface: "ItemStore.GetVariableValue" and the names
// of the items it concerned.
struct HostCall {
  std::string call;
  std::vector<std::string> items;
};

// Library objects that report their destruction, so tests can see what the
// module released.
template <class T>
class Counted final : public T {
 public:
  template <class... Args>
  Counted(int* live, Args&&... args) : T(std::forward<Args>(args)...), live_(live) {
    ++*live_;
  }
  ~Counted() override { --*live_; }

 private:
  int* live_;
};

class RecordingHost final : public CalcHost, public ItemStore, public MessageSink {
 public:
  std::vector<HostCall> calls;
  std::vector<std::string> reports;

  // Current values by variable name; a variable without an entry is given
  // as int 0. With `returnNull` set, GetVariableValue returns null.
  std::map<std::string, CDDCommonVariant> values;
  bool returnNullValues = false;

  // Objects the host returns for CopyBlock/CopyCollection/ResolveMember;
  // by default null. The factory result is handed over as the module's own.
  std::function<CDDBlock*(const CDDDefinition&)> blockCopy;
  std::function<CDDCollection*(const CDDDefinition&)> collectionCopy;
  std::function<CDDObject*(const CDDCollection&, const CStrPP&)> memberObject;
  std::function<MethodServices*()> methodServices;

  // Copies of everything AddItem received, in order.
  std::vector<std::unique_ptr<CDDObject>> addedItems;
  // The relation sets as (command or variable name, names in the set).
  std::vector<std::pair<std::string, std::vector<std::string>>> requestSets, replySets,
      variableSets;

  // Values and objects handed to the module and not yet released by it.
  int liveValues = 0;

  // Names of the calls only, in order.
  std::vector<std::string> callNames() const;
  // How often one call was made.
  int count(const std::string& call) const;

  MethodServices* CreateMethodServices(CalculationContext*) override;
  ItemStore* GetItemStore() override;
  MessageSink* GetMessageSink() override;
  long Report(const CStrPP& text) override;

  long AddItem(CDDObject* item) override;
  long AddRequestVariables(CDDTransactionRef* transaction, CDDDefinitionSet* variables) override;
  long AddReplyVariables(CDDTransactionRef* transaction, CDDDefinitionSet* variables) override;
  long AddVariableRelations(CDDDefinition* variable, CDDDefinitionSet* variables) override;
  CDDBlock* CopyBlock(CalculationContext*, CDDDefinition* block) override;
  CDDCollection* CopyCollection(CalculationContext*, CDDDefinition* collection) override;
  CDDObject* ResolveMember(CalculationContext*, CDDCollection* collection, CStrPP member) override;
  CDDCommonVariant* GetVariableValue(CalculationContext*, CDDDefinition* variable) override;

 private:
  void record(const char* call, std::vector<std::string> items = {}) {
    calls.push_back(HostCall{call, std::move(items)});
  }
};

}  // namespace testing_support

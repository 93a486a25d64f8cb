// The least a host does for the catalogue: it keeps a copy of every item the
// module hands over and answers nothing else. The floor of loading a module.
#pragma once

#include <memory>
#include <vector>

#include "ddsdk/module_interfaces.h"

namespace ddbench {

class KeepingHost final : public CalcHost, public ItemStore, public MessageSink {
 public:
  std::vector<std::unique_ptr<CDDObject>> items;

  MethodServices* CreateMethodServices(CalculationContext*) override { return nullptr; }
  ItemStore* GetItemStore() override { return this; }
  MessageSink* GetMessageSink() override { return this; }
  long Report(const CStrPP&) override { return 0; }
  long AddItem(CDDObject* item) override {
    items.push_back(item->Clone());
    return 0;
  }
  long AddRequestVariables(CDDTransactionRef*, CDDDefinitionSet*) override { return 0; }
  long AddReplyVariables(CDDTransactionRef*, CDDDefinitionSet*) override { return 0; }
  long AddVariableRelations(CDDDefinition*, CDDDefinitionSet*) override { return 0; }
  CDDBlock* CopyBlock(CalculationContext*, CDDDefinition*) override { return nullptr; }
  CDDCollection* CopyCollection(CalculationContext*, CDDDefinition*) override { return nullptr; }
  CDDObject* ResolveMember(CalculationContext*, CDDCollection*, CStrPP) override { return nullptr; }
  CDDCommonVariant* GetVariableValue(CalculationContext*, CDDDefinition*) override {
    return new CDDCommonVariant(0);
  }
};

}  // namespace ddbench

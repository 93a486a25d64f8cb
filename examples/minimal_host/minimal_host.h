// The host side of the example: the answers a host that keeps a copy of
// every catalogue item and nothing else gives the module. The example host
// (main.cpp) and the benchmarks' floor of a whole host process use it.
#pragma once

#include <cstdio>
#include <memory>
#include <vector>

#include "ddsdk/module_interfaces.h"

namespace example {

// A host answers the module on three interfaces (the fourth, MethodServices,
// only when it runs methods). The module never deletes this object.
class MinimalHost final : public CalcHost, public ItemStore, public MessageSink {
 public:
  // The host's copies of the catalogue templates: AddItem's argument stays
  // the module's and is deleted right after the call.
  std::vector<std::unique_ptr<CDDObject>> items;

  // ---- CalcHost
  // This host runs no methods; a host that does returns a new object here,
  // which the method body deletes.
  MethodServices* CreateMethodServices(CalculationContext*) override { return nullptr; }
  ItemStore* GetItemStore() override { return this; }
  MessageSink* GetMessageSink() override { return this; }

  // ---- MessageSink: one error line of the module.
  long Report(const CStrPP& text) override {
    std::fprintf(stderr, "module: %s\n", text.ptr());
    return 0;
  }

  // ---- ItemStore
  long AddItem(CDDObject* item) override {
    items.push_back(item->Clone());
    return 0;
  }
  long AddRequestVariables(CDDTransactionRef*, CDDDefinitionSet*) override { return 0; }
  long AddReplyVariables(CDDTransactionRef*, CDDDefinitionSet*) override { return 0; }
  long AddVariableRelations(CDDDefinition*, CDDDefinitionSet*) override { return 0; }
  // Returned objects belong to the module, which deletes them. This host
  // keeps no block or collection copies and resolves no members.
  CDDBlock* CopyBlock(CalculationContext*, CDDDefinition*) override { return nullptr; }
  CDDCollection* CopyCollection(CalculationContext*, CDDDefinition*) override { return nullptr; }
  CDDObject* ResolveMember(CalculationContext*, CDDCollection*, CStrPP) override { return nullptr; }
  // Every variable reads as 0 here; a real host answers from its values.
  CDDCommonVariant* GetVariableValue(CalculationContext*, CDDDefinition*) override {
    return new CDDCommonVariant(0);
  }
};

}  // namespace example

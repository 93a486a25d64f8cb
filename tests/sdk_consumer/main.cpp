// Loads the module through the installed SDK's headers and library, and
// builds the catalogue with a host that only counts items.
#include <dlfcn.h>

#include <cstdio>
#include <memory>

#include "ddsdk/module_interfaces.h"

namespace {
// Plays all three host roles in one object; apart from AddItem, which counts, each call returns
// zero, null or a fresh zero value.
class CountingHost final : public CalcHost, public ItemStore, public MessageSink {
 public:
  int items = 0;
  MethodServices* CreateMethodServices(CalculationContext*) override { return nullptr; }
  ItemStore* GetItemStore() override { return this; }
  MessageSink* GetMessageSink() override { return this; }
  long Report(const CStrPP&) override { return 0; }
  long AddItem(CDDObject*) override { return ++items; }
  long AddRequestVariables(CDDTransactionRef*, CDDDefinitionSet*) override { return 0; }
  long AddReplyVariables(CDDTransactionRef*, CDDDefinitionSet*) override { return 0; }
  long AddVariableRelations(CDDDefinition*, CDDDefinitionSet*) override { return 0; }
  CDDBlock* CopyBlock(CalculationContext*, CDDDefinition*) override { return nullptr; }
  CDDCollection* CopyCollection(CalculationContext*, CDDDefinition*) override { return nullptr; }
  CDDObject* ResolveMember(CalculationContext*, CDDCollection*, CStrPP) override { return nullptr; }
  CDDCommonVariant* GetVariableValue(CalculationContext*, CDDDefinition*) override {
    // Each value asked for gets a fresh variant holding 0.
    return new CDDCommonVariant(0);
  }
};
}  // namespace

int main(int argc, char** argv) {
  // Exit status: 2 for wrong arguments, 3 when dlopen fails, 1 for a wrong item count, 0 for the
  // expected one.
  if (argc != 2) return 2;
  void* module = dlopen(argv[1], RTLD_NOW);
  if (!module) return 3;
  auto create = reinterpret_cast<GetAttributeCalculationFn>(dlsym(module, "GetAttributeCalculation"));
  CountingHost host;
  {
    // The scope destroys the calculation object, whose destructor is code in the module, before
    // dlclose unloads that module.
    std::unique_ptr<AttributeCalculationInterface> calc(create());
    calc->Init(&host);
    calc->BuildCatalogue();
    calc->Exit();
  }
  dlclose(module);
  std::printf("%d\n", host.items);
  // 483 is the number of AddItem calls BuildCatalogue must make.
  return host.items == 483 ? 0 : 1;
}

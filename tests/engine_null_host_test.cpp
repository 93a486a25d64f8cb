// A host that gives the module no ItemStore, no MessageSink and no
// MethodServices (found by the calculation fuzzer): the module answers
// without touching them.
#include <gtest/gtest.h>

#include "engine/attribute_calculation.h"
#include "items/data/catalogue.h"

namespace {

class NullHost final : public CalcHost {
 public:
  MethodServices* CreateMethodServices(CalculationContext*) override { return nullptr; }
  ItemStore* GetItemStore() override { return nullptr; }
  MessageSink* GetMessageSink() override { return nullptr; }
};

CDDDefinition definitionOf(const char* name) {
  for (const items::CatalogueRow& row : items::kCatalogue) {
    if (std::string(name) == row.name) return CDDDefinition(row.id, CStrPP(row.name), row.kind);
  }
  return CDDDefinition();
}

TEST(EngineNullHost, ACalculationBeforeTheCatalogueIsAnswered) {
  NullHost host;
  engine::AttributeCalculation calc;
  calc.Init(&host);
  CDDVariable variable(definitionOf("trans1_frequency_switch_low_hd"));
  EXPECT_EQ(calc.Calculate(reinterpret_cast<CalculationContext*>(&host), &variable), &variable);
  EXPECT_NE(variable.getTypeInfo(), nullptr);
  calc.Exit();
}

TEST(EngineNullHost, EveryEntryCopesWithAHostThatGivesNothing) {
  NullHost host;
  engine::AttributeCalculation calc;
  auto* context = reinterpret_cast<CalculationContext*>(&host);
  calc.Init(&host);
  calc.BuildCatalogue();

  // A method's id in a variable: the module reports it to a sink that is not there.
  CDDVariable wrongKind(definitionOf("GetNumericSoftwareRevision"));
  EXPECT_FALSE(calc.CalculateVariableValidity(context, &wrongKind));

  CDDVariable variable(definitionOf("trans1_frequency_switch_low_hd"));
  EXPECT_EQ(calc.Calculate(context, &variable), &variable);
  calc.CalculateVariableValidity(context, &variable);

  CDDMethod method(definitionOf("GetNumericSoftwareRevision"));
  EXPECT_LT(calc.ExecuteMethod(context, &method, nullptr, false), 0);
  calc.Exit();
}

}  // namespace

// Conditional attributes: the value of another variable switches handling,
// enumerators and post-edit actions, and the host is asked for it exactly as
// often as each kind of condition needs.
#include <gtest/gtest.h>

#include "engine/attribute_calculation.h"
#include "tests/support/variables_host.h"

namespace variables_test {
namespace {

// One row of the parameterised test: the variable whose handling is calculated, the variable that
// controls it, the controlling value as text, and the expected write handling.
struct Case {
  const char* variable;
  const char* controlling;
  const char* value;
  bool writable;
  int requests;  // GetVariableValue calls of one calculation
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
  return out << c.variable << " with " << c.controlling << "=" << c.value;
}

// Each row builds its own HostSession in the test body, so the request count and the controlling
// value start fresh.
class ConditionalHandling : public ::testing::TestWithParam<Case> {};

TEST_P(ConditionalHandling, FollowsTheControllingValue) {
  const Case& c = GetParam();
  HostSession host;
  // The value is set before calculating, because the calculation reads it back through the host's
  // GetVariableValue.
  host.set(c.controlling, c.value);
  std::unique_ptr<CDDObject> object = host.calculate(c.variable);
  const CDDVariable& variable = *object->CastToVariable();
  // Read handling holds in every row; only write handling follows the condition.
  EXPECT_EQ(variable.getHandling(DDHANDLING_READ), true);
  EXPECT_EQ(variable.getHandling(DDHANDLING_WRITE), c.writable);
  // The loops below expect 1 on each pass with the same host. So this count reflects one
  // calculation, not the session's total.
  EXPECT_EQ(host.valueRequests(), c.requests);
}

// phys_tag_desc becomes writable for any of four codes, asked for one at a time. 5672 matches on
// the first request and 41613 on the second. 52391 matches only on the fourth, which costs as many
// requests as 0, which matches none. The other variables each test a single value with one
// request.
INSTANTIATE_TEST_SUITE_P(
    WriteLockingAndModes, ConditionalHandling,
    ::testing::Values(
        // Any of four codes: asked afresh per comparison, stops at the first match.
        Case{"phys_tag_desc", "phys_write_locking", "5672", true, 1},
        Case{"phys_tag_desc", "phys_write_locking", "41613", true, 2},
        Case{"phys_tag_desc", "phys_write_locking", "52391", true, 4},
        Case{"phys_tag_desc", "phys_write_locking", "0", false, 4},
        Case{"trans1_frequency_switch_low_ld", "phys_write_locking", "47250", true, 1},
        Case{"trans1_frequency_switch_low_ld", "phys_write_locking", "5672", false, 1},
        Case{"trans1_frequency_switch_low_hd", "phys_write_locking", "41613", true, 1},
        Case{"trans1_frequency_switch_low_hd", "phys_write_locking", "5672", false, 1},
        Case{"trans1_overfill_protection", "phys_write_locking", "52391", true, 1},
        Case{"trans1_overfill_protection", "phys_write_locking", "47250", false, 1},
        Case{"func1_DI_out_value", "func1_DI_target_mode", "16", true, 1},
        Case{"func1_DI_out_value", "func1_DI_target_mode", "8", false, 1},
        Case{"func1_DI_simulate_value", "func1_DI_simulation_enabled", "1", true, 1},
        Case{"func1_DI_simulate_value", "func1_DI_simulation_enabled", "0", false, 1},
        Case{"_TSRGSD_ChannelSetup01", "_TSRGSD_ChannelProtectionSlot01", "0", true, 1},
        Case{"_TSRGSD_ChannelSetup01", "_TSRGSD_ChannelProtectionSlot01", "1", false, 1}));

// The returned reference points into the object's type info, so the object must outlive it.
const CDDEnumeratorSet& enumerators(CDDObject& object) {
  return object.CastToVariable()->getTypeInfo()->enumerators();
}

// The values are kept in the order the type lists them, and the tests compare that order as well.
std::vector<long> enumeratorValues(CDDObject& object) {
  const CDDEnumeratorSet& set = enumerators(object);
  std::vector<long> values;
  for (int i = 0; i < set.Count(); ++i) values.push_back(set.getItem(i).getValue());
  return values;
}

// One host serves every pass. The rows for "6" and "5" following other lists show that an earlier
// parent value leaves no enumerators behind.
TEST(ConditionalEnumerators, BlockClassFollowsTheParentClassAskingOnce) {
  struct {
    const char* parent;
    std::vector<long> classes;
  } cases[] = {
      {"1", {1, 2, 3, 250, 251, 252, 253}},
      {"2", {1, 2, 3, 16, 17, 18, 250, 251, 252, 253}},
      {"3", {1, 2, 3, 4, 5, 250, 251, 252, 253}},
      {"4", {1, 2, 4, 250, 251, 252, 253}},
      {"6", {1, 250, 251, 252, 253}},
      {"5", {1, 250, 251, 252, 253}},
  };
  HostSession host;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parent);
    host.set("trans1_blk_parent_class", c.parent);
    std::unique_ptr<CDDObject> object = host.calculate("trans1_blk_class");
    EXPECT_EQ(enumeratorValues(*object), c.classes);
    EXPECT_EQ(host.valueRequests(), 1);
  }
  // The description is compared as the stored bytes, with English first and the other languages
  // after |de|, |fr|, |it| and |sp| tags.
  host.set("trans1_blk_parent_class", "6");
  std::unique_ptr<CDDObject> binary = host.calculate("trans1_blk_class");
  EXPECT_EQ(enumerators(*binary).getItem(0).getDescription().bytes(),
            "Discrete Input  |de|Diskreter Eingang  |fr|Entr\xe9"
            "e TOR  |it|Ingresso digitale  "
            "|sp|Entrada digital");
}

// Qualities 32 and 48 restrict the limits to 0 and 3. The trans1 counts show 32 being tested
// before 48: a match on 32 costs one request, and 48 or a non-match costs two. The simulated
// variable needs one more request for its handling.
TEST(ConditionalEnumerators, StatusLimitsOfferNoViolationForGoodQualities) {
  struct {
    const char* variable;
    const char* quality;
    const char* value;
    std::vector<long> limits;
    int requests;
  } cases[] = {
      {"trans1_DI_status_limit", "trans1_DI_status_quality", "32", {0, 3}, 1},
      {"trans1_DI_status_limit", "trans1_DI_status_quality", "48", {0, 3}, 2},
      {"trans1_DI_status_limit", "trans1_DI_status_quality", "33", {0, 1, 2, 3}, 2},
      {"func1_DI_simulate_status_limit", "func1_DI_simulate_status_quality", "32", {0, 3}, 2},
      {"func1_DI_simulate_status_limit", "func1_DI_simulate_status_quality", "48", {0, 3}, 3},
      {"func1_DI_simulate_status_limit", "func1_DI_simulate_status_quality", "1", {0, 1, 2, 3}, 3},
  };
  HostSession host;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.variable) + " " + c.value);
    host.set(c.quality, c.value);
    std::unique_ptr<CDDObject> object = host.calculate(c.variable);
    EXPECT_EQ(enumeratorValues(*object), c.limits);
    // The simulated limit also asks for the simulation switch of its handling.
    EXPECT_EQ(host.valueRequests(), c.requests);
  }
}

// In manual mode (16), the output quality is writable, offers five qualities, and carries one
// post-edit action at entry (-1, -1).
TEST(ConditionalEnumerators, ManualOutputQualityOffersFiveAndCarriesThePostEditAction) {
  HostSession host;
  host.set("func1_DI_target_mode", "16");
  std::unique_ptr<CDDObject> manual = host.calculate("func1_DI_out_status_quality");
  EXPECT_EQ(enumeratorValues(*manual), (std::vector<long>{32, 33, 19, 1, 4}));
  CDDVariable& manualVariable = *manual->CastToVariable();
  EXPECT_EQ(manualVariable.getHandling(DDHANDLING_WRITE), true);
  ASSERT_NE(manualVariable.getPostEditActions(), nullptr);
  ASSERT_EQ(manualVariable.getPostEditActions()->Count(), 1);
  EXPECT_EQ(manualVariable.getPostEditActions()->getItem(0).getName(),
            CStrPP("method_set_status_limit_func1_DI"));
  EXPECT_EQ(manualVariable.getPostEditActions()->getEntry(0).first, -1);
  EXPECT_EQ(manualVariable.getPostEditActions()->getEntry(0).second, -1);
  EXPECT_EQ(host.valueRequests(), 3);  // enumerators, handling, post-edit action

  // In automatic mode (8), the full 25 qualities come back, write is off, and the action list is
  // present but empty.
  host.set("func1_DI_target_mode", "8");
  std::unique_ptr<CDDObject> automatic = host.calculate("func1_DI_out_status_quality");
  EXPECT_EQ(enumeratorValues(*automatic).size(), 25u);
  CDDVariable& automaticVariable = *automatic->CastToVariable();
  EXPECT_EQ(automaticVariable.getHandling(DDHANDLING_WRITE), false);
  ASSERT_NE(automaticVariable.getPostEditActions(), nullptr)
      << "an empty list is still handed over";
  EXPECT_EQ(automaticVariable.getPostEditActions()->Count(), 0);
}

// Turning simulation off removes write handling but leaves the post-edit action in place.
TEST(ConditionalEnumerators, SimulatedQualityKeepsItsPostEditActionWhileSimulationIsOff) {
  HostSession host;
  host.set("func1_DI_simulation_enabled", "0");
  std::unique_ptr<CDDObject> object = host.calculate("func1_DI_simulate_status_quality");
  const CDDVariable& variable = *object->CastToVariable();
  EXPECT_EQ(variable.getHandling(DDHANDLING_WRITE), false);
  ASSERT_NE(variable.getPostEditActions(), nullptr);
  EXPECT_EQ(variable.getPostEditActions()->Count(), 1);
}

// A host whose ItemStore has no value for any variable.
class ValuelessHost final : public CalcHost, public ItemStore, public MessageSink {
 public:
  MethodServices* CreateMethodServices(CalculationContext*) override { return nullptr; }
  ItemStore* GetItemStore() override { return this; }
  MessageSink* GetMessageSink() override { return this; }
  long Report(const CStrPP&) override { return 0; }
  long AddItem(CDDObject*) override { return 0; }
  long AddRequestVariables(CDDTransactionRef*, CDDDefinitionSet*) override { return 0; }
  long AddReplyVariables(CDDTransactionRef*, CDDDefinitionSet*) override { return 0; }
  long AddVariableRelations(CDDDefinition*, CDDDefinitionSet*) override { return 0; }
  CDDBlock* CopyBlock(CalculationContext*, CDDDefinition*) override { return nullptr; }
  CDDCollection* CopyCollection(CalculationContext*, CDDDefinition*) override { return nullptr; }
  CDDObject* ResolveMember(CalculationContext*, CDDCollection*, CStrPP) override { return nullptr; }
  // Every request is counted and answered with nullptr, so each condition sees a missing value.
  CDDCommonVariant* GetVariableValue(CalculationContext*, CDDDefinition*) override {
    ++requests;
    return nullptr;
  }
  int requests = 0;
};

TEST(ConditionalAttributes, AMissingValueSatisfiesNoCondition) {
  ValuelessHost host;
  engine::AttributeCalculation calc;
  // Init, then BuildCatalogue, must come before any Calculate, and Exit closes the calculation at
  // the end.
  calc.Init(&host);
  calc.BuildCatalogue();
  auto calculate = [&](engine::ItemId id) {
    auto variable = std::make_unique<CDDVariable>(calc.definition(id));
    // A null context is passed; no method of this host uses its context.
    calc.Calculate(nullptr, variable.get());
    return variable;
  };
  // All four write-locking codes are compared against the missing value and none matches. This
  // gives four requests and no write, as for the "0" row above.
  auto tag = calculate(95);  // phys_tag_desc
  EXPECT_EQ(tag->getHandling(DDHANDLING_WRITE), false);
  EXPECT_EQ(host.requests, 4);
  // The five enumerators equal what parent classes "5" and "6" give above.
  auto blockClass = calculate(8);  // trans1_blk_class: "Standard" and the four closing values
  EXPECT_EQ(blockClass->getTypeInfo()->enumerators().Count(), 5);
  auto quality = calculate(187);  // func1_DI_out_status_quality
  // The 25 qualities and the empty action list are the same as for automatic mode.
  EXPECT_EQ(quality->getTypeInfo()->enumerators().Count(), 25);
  EXPECT_EQ(quality->getPostEditActions()->Count(), 0);
  calc.Exit();
}

}  // namespace
}  // namespace variables_test

// Validity: constant for menus, methods and most variables; five variables
// follow the current value of another variable.
#include <gtest/gtest.h>

#include "engine/attribute_calculation.h"
#include "tests/support/recording_host.h"

namespace {

using engine::AttributeCalculation;
using testing_support::RecordingHost;

class ValidityTest : public ::testing::Test {
 protected:
  // Clearing after the build leaves only the calls that each test itself triggers.
  void SetUp() override {
    calc.Init(&host);
    calc.BuildCatalogue();
    host.calls.clear();
  }
  // Wraps the catalogue definition in a variable object and asks for validity with a null context.
  bool variableValid(engine::ItemId id) {
    CDDVariable variable(calc.definition(id));
    return calc.CalculateVariableValidity(nullptr, &variable);
  }
  RecordingHost host;
  AttributeCalculation calc;
};

struct Case {
  const char* controlling;
  int value;
  engine::ItemId variable;
  bool valid;
};

TEST_F(ValidityTest, ConditionalVariablesFollowTheirControllingValue) {
  // Variable 192 is valid only at 0; 338 and 339 are valid only at 0, and 340 and 341 only at 1; a
  // value of 2 makes every one of them invalid.
  const Case cases[] = {
      {"func1_DI_fsafe_type", 0, 192, true},    {"func1_DI_fsafe_type", 1, 192, false},
      {"func1_DI_fsafe_type", 2, 192, false},   {"trans1_density_switch", 0, 338, true},
      {"trans1_density_switch", 0, 339, true},  {"trans1_density_switch", 0, 340, false},
      {"trans1_density_switch", 0, 341, false}, {"trans1_density_switch", 1, 338, false},
      {"trans1_density_switch", 1, 339, false}, {"trans1_density_switch", 1, 340, true},
      {"trans1_density_switch", 1, 341, true},  {"trans1_density_switch", 2, 338, false},
      {"trans1_density_switch", 2, 341, false},
  };
  for (const Case& c : cases) {
    // Cleared per case, so the count below covers one calculation only.
    host.calls.clear();
    // Values persist across cases, so each case overwrites the previous controlling value.
    host.values[c.controlling] = CDDCommonVariant(c.value);
    EXPECT_EQ(variableValid(c.variable), c.valid) << c.variable << " at " << c.value;
    // One question for the controlling value, and the answer released.
    ASSERT_EQ(host.count("ItemStore.GetVariableValue"), 1);
    // back() is the last call, so the value question must be the final host call and must name the
    // controlling variable.
    EXPECT_EQ(host.calls.back().items, (std::vector<std::string>{c.controlling}));
    EXPECT_EQ(host.liveValues, 0);
  }
}

TEST_F(ValidityTest, AValueOfAnotherNumericKindStillCompares) {
  // A long 1 rather than an int 1: validity must not depend on the variant's numeric type.
  host.values["trans1_density_switch"] = CDDCommonVariant(1L);
  EXPECT_TRUE(variableValid(340));
}

TEST_F(ValidityTest, AMissingValueMakesTheVariableInvalidWithoutCrashing) {
  // GetVariableValue then returns null for every variable.
  host.returnNullValues = true;
  EXPECT_FALSE(variableValid(192));
}

TEST_F(ValidityTest, EverythingElseIsValidWithoutAskingTheHost) {
  // Kinds other than variable, menu and method keep valid as true, and the five conditional
  // variables are skipped.
  for (engine::ItemId id = 1; id <= 483; ++id) {
    const CDDDefinition& d = calc.definition(id);
    if (id == 192 || (id >= 338 && id <= 341)) continue;
    bool valid = true;
    if (d.getKind() == DDKIND_VARIABLE) {
      CDDVariable o(d);
      valid = calc.CalculateVariableValidity(nullptr, &o);
    } else if (d.getKind() == DDKIND_MENU) {
      CDDMenu o(d);
      valid = calc.CalculateMenuValidity(nullptr, &o);
    } else if (d.getKind() == DDKIND_METHOD) {
      CDDMethod o(d);
      valid = calc.CalculateMethodValidity(nullptr, &o);
    }
    EXPECT_TRUE(valid) << d.getName().bytes();
  }
  // No host call of any kind is allowed across the whole walk.
  EXPECT_TRUE(host.calls.empty());
}

}  // namespace

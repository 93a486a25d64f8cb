// The catalogue build: definitions kept by the calculation object and one
// template per item handed to ItemStore, pass by pass.
#include "items/data/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/attribute_calculation.h"
#include "items/item_functions.h"
#include "tests/support/recording_host.h"

namespace {

using engine::AttributeCalculation;
using testing_support::RecordingHost;

// Each test gets a fresh host and calculation object, and the catalogue is built in SetUp, so the
// tests only inspect what the build left behind.
class CatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Init hands over the recording host first; the tests read the build's calls and templates
    // back from it.
    calc.Init(&host);
    calc.BuildCatalogue();
  }
  RecordingHost host;
  AttributeCalculation calc;
};

TEST_F(CatalogueTest, DefinitionTableHoldsEveryItemUnderItsNumber) {
  // Id 0 names no item, so the lookup must report it missing.
  EXPECT_FALSE(calc.hasDefinition(0));
  for (const items::CatalogueRow& row : items::kCatalogue) {
    ASSERT_TRUE(calc.hasDefinition(row.id));
    const CDDDefinition& d = calc.definition(row.id);
    EXPECT_EQ(d.getID(), row.id);
    EXPECT_EQ(d.getName().bytes(), row.name);
    EXPECT_EQ(d.getKind(), row.kind);
  }
}

TEST_F(CatalogueTest, TemplatesArriveKindByKindInAscendingOrder) {
  // The seven pass sizes add up to 483, the total asserted next, so the pass loop reads every
  // template exactly once.
  const std::vector<std::pair<enumDDObjectKind, size_t>> passes = {
      {DDKIND_BLOCK, 3},   {DDKIND_VARIABLE, 220}, {DDKIND_COMMAND, 116}, {DDKIND_MENU, 119},
      {DDKIND_METHOD, 21}, {DDKIND_COLLECTION, 3}, {DDKIND_REFRESH, 1}};
  ASSERT_EQ(host.addedItems.size(), 483u);
  size_t at = 0;
  for (const auto& [kind, count] : passes) {
    // previous restarts at 0 for each pass, so ids only need to rise within one kind, not across
    // kinds.
    long previous = 0;
    for (size_t i = 0; i < count; ++i, ++at) {
      const CDDDefinition& d = *host.addedItems[at]->getcDefinition();
      EXPECT_EQ(d.getKind(), kind) << d.getName().bytes();
      EXPECT_GT(d.getID(), previous) << d.getName().bytes();
      previous = d.getID();
    }
  }
  // ItemStore is fetched anew for each template.
  int fetches = 0, added = 0;
  // Counts only the leading run of store calls; the first call of any other kind ends the count.
  for (const auto& call : host.calls) {
    if (call.call == "ItemStore.AddItem") {
      ++added;
    } else if (call.call == "CalcHost.GetItemStore") {
      ++fetches;
    } else {
      break;  // the relation sets follow the templates
    }
  }
  EXPECT_EQ(added, 483);
  // At least one fetch per added template is required; extra fetches are allowed.
  EXPECT_GE(fetches, 483);
}

TEST_F(CatalogueTest, VariableTemplatesCarryAllNineteenClassFlagsAndTheirType) {
  for (const auto& item : host.addedItems) {
    CDDVariable* variable = item->CastToVariable();
    if (variable == nullptr) continue;
    const auto id = static_cast<engine::ItemId>(variable->getcDefinition()->getID());
    const items::VariableTemplateInfo info = items::variableTemplateInfo(id);
    ASSERT_NE(variable->getTypeInfo(), nullptr);
    EXPECT_EQ(variable->getTypeInfo()->getType(), info.typeCode);
    const CDDFlags& flags = variable->classInfo().getFlags();
    // (1U << 19) - 1 is 0x7FFFF, the lowest nineteen bits, so every flag must have been put,
    // whether it is set or not.
    EXPECT_EQ(flags.putMask(), (1U << 19) - 1) << id << ": all nineteen flags put";
    EXPECT_EQ(flags.setMask(), info.classMask) << id;
  }
}

TEST_F(CatalogueTest, VariableTypesAndClassesAreDistributedAsTheDeviceHasThem) {
  // (type code, class mask) -> number of variables.
  const std::map<std::pair<int, uint32_t>, int> expected = {
      {{0, 0x1000}, 4},  {{0, 0x4000}, 2},  {{0, 0x4200}, 1},  {{2, 0x1000}, 22}, {{2, 0x4000}, 2},
      {{3, 0x400}, 1},   {{3, 0x1000}, 8},  {{3, 0x4000}, 55}, {{3, 0x4800}, 1},  {{3, 0x8200}, 2},
      {{4, 0x1000}, 40}, {{4, 0x4000}, 30}, {{4, 0x4200}, 5},  {{4, 0x4800}, 2},  {{4, 0x8200}, 4},
      {{5, 0x4000}, 4},  {{5, 0x4200}, 13}, {{7, 0x1000}, 4},  {{7, 0x4000}, 19}, {{7, 0x4200}, 1}};
  // The expected counts add up to 220, the size of the variable pass in the test above.
  std::map<std::pair<int, uint32_t>, int> found;
  for (const items::CatalogueRow& row : items::kCatalogue) {
    if (row.kind != DDKIND_VARIABLE) continue;
    const items::VariableTemplateInfo info = items::variableTemplateInfo(row.id);
    ++found[{info.typeCode, info.classMask}];
  }
  EXPECT_EQ(found, expected);
  const items::VariableTemplateInfo reserve = items::variableTemplateInfo(5);  // trans1_blk_reserve
  EXPECT_EQ(reserve.typeCode, 3);
  // 1U << 14 is 0x4000, the mask the table above gives to 55 variables of type code 3.
  EXPECT_EQ(reserve.classMask, 1U << 14);
}

// Every block template gets block kind 0, and three are expected, which matches the block pass.
TEST_F(CatalogueTest, BlockTemplatesCarryBlockKindZero) {
  int blocks = 0;
  for (const auto& item : host.addedItems) {
    if (CDDBlock* block = item->CastToBlock()) {
      EXPECT_EQ(block->getBlockKind(), 0);
      ++blocks;
    }
  }
  EXPECT_EQ(blocks, 3);
}

}  // namespace

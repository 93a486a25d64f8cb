// Collections, blocks and the refresh relation as the module calculates
// them, and the host answering the module's requests for copies of them.
#include "items/data/collections.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/core/session.h"
#include "items/data/blocks.h"
#include "items/data/catalogue.h"
#include "items/data/refresh.h"
#include "tests/support/cmds_module.h"

namespace {

using Module = cmds_test::ModuleOnRecordingHost;

// Gives the definition's name as a std::string, for comparisons and failure messages.
std::string nameOf(const CDDDefinition& definition) {
  return definition.getName().bytes();
}

// The referenced id must exist in the catalogue, with the same name and kind. An ASSERT here only
// ends this helper, so the caller's loop goes on to the next reference.
void expectCatalogueItem(const items::ItemRef& ref, enumDDObjectKind kind) {
  const items::CatalogueRow* row = items::catalogueRow(ref.id);
  ASSERT_NE(row, nullptr) << ref.name;
  EXPECT_STREQ(row->name, ref.name) << "item " << ref.id;
  EXPECT_EQ(row->kind, kind) << ref.name;
}

// Every table entry must point at an existing item of the kind its place implies; members and both
// refresh lists must be variables.
TEST(CollectionBlockRefreshTables, NameCatalogueItemsOfTheRightKind) {
  for (const items::CollectionRow& row : items::kCollectionRows) {
    expectCatalogueItem(row.collection, DDKIND_COLLECTION);
    for (const items::MemberRow& member : row.members) {
      expectCatalogueItem(member.item, DDKIND_VARIABLE);
    }
  }
  for (const items::BlockRow& row : items::kBlockRows) expectCatalogueItem(row.block, DDKIND_BLOCK);
  for (const items::RefreshRow& row : items::kRefreshRows) {
    expectCatalogueItem(row.relation, DDKIND_REFRESH);
    for (const items::ItemRef& v : row.changed) expectCatalogueItem(v, DDKIND_VARIABLE);
    for (const items::ItemRef& v : row.reread) expectCatalogueItem(v, DDKIND_VARIABLE);
  }
  // Checking the table sizes keeps an empty table from passing the loops above without checking
  // anything.
  EXPECT_EQ(items::kCollectionRows.size(), 3U);
  EXPECT_EQ(items::kBlockRows.size(), 3U);
  EXPECT_EQ(items::kRefreshRows.size(), 1U);
}

// One expected member: its short name within the collection, the catalogue item it stands for, and
// its description text.
struct ExpectedMember {
  std::string name;
  std::string item;
  std::string description;
};

// A default text followed by |xx| tagged translations. The literal is split after the \x escape
// because the next letter is a hex digit and would otherwise join the escape.
const std::string kTrans1Text =
    "Discrete Input 1  |de|Diskreter Eingang 1  |fr|Entr\xe9"
    "e TOR 1  |it|Ingresso digitale 1  |es|Entrada digital 1";
const std::string kFunc1Text =
    "Discrete Input Function Block 1  |de|Discrete Input Function Block 1  |fr|Entr\xe9"
    "e TOR - Bloc fonctionnel 1  |it|Ingresso digitale Blocco funzionale 1  |es|Entrada digital "
    "Bloque de funci\xf3n 1";

TEST(Collections, HoldTheirMembersInOrderWithAnEmptyLabel) {
  // The expected lists are in the order the set must report. A member's short name may differ from
  // its item's name, as in trans1 and func1.
  const std::vector<std::pair<std::string, std::vector<ExpectedMember>>> collections = {
      {"trans1", {{"actual_mode", "trans1_actual_mode", kTrans1Text}}},
      {"func1",
       {{"actual_mode", "func1_DI_actual_mode", kFunc1Text},
        {"simulation_enabled", "func1_DI_simulation_enabled", kFunc1Text},
        {"out", "func1_DI_out_value", kFunc1Text},
        {"simulate_value", "func1_DI_simulate_value", kFunc1Text}}},
      {"stdView",
       {{"trans1_DI_value", "trans1_DI_value", "Primary value  |de|Primary Value"},
        {"func1_DI_invert", "func1_DI_invert", "Invert  |de|Invertieren"},
        {"phys_ident_number", "phys_ident_number", "Ident Number  |de|Ident Number"},
        {"func1_DI_out_value", "func1_DI_out_value", "Out value  |de|Out Wert"},
        {"func1_DI_out_status_limit", "func1_DI_out_status_limit", "Out status  |de|Out Status"},
        {"phys_blk_profile_rev", "phys_blk_profile_rev", "Device profile  |de|Geraeteprofil"},
        {"phys_descriptor", "phys_descriptor", "Descriptor  |de|Descriptor"},
        {"phys_device_ser_num", "phys_device_ser_num", "Serial number  |de|Serien Nummer"},
        {"phys_tag_desc", "phys_tag_desc", "Tag  |de|Messtelle"}}},
  };
  Module module;
  for (const auto& [name, expected] : collections) {
    SCOPED_TRACE(name);
    // Cleared for each collection, so the emptiness check below covers only this calculation.
    module.host.calls.clear();
    auto collection = module.calculate<CDDCollection>(name);
    EXPECT_TRUE(module.host.calls.empty()) << "a collection needs nothing from the host";
    EXPECT_TRUE(collection->getAttributesAvailable());
    // The label must be present and empty; an absent label fails here.
    ASSERT_TRUE(collection->getLabel().has_value()) << "the label is the empty text, not absent";
    EXPECT_EQ(collection->getLabel()->bytes(), "");
    const CDDMemberSet* members = collection->getMemberSet();
    ASSERT_NE(members, nullptr);
    ASSERT_EQ(members->Count(), static_cast<int>(expected.size()));
    for (int i = 0; i < members->Count(); ++i) {
      const CDDMember& member = members->getMember(i);
      EXPECT_EQ(member.getName().bytes(), expected[i].name);
      EXPECT_EQ(nameOf(member.getDefinition()), expected[i].item);
      // The member's id must equal the id of the definition with the same name, so the name and
      // the number agree.
      EXPECT_EQ(member.getDefinition().getID(), Module::definitionOf(expected[i].item).getID());
      EXPECT_EQ(member.getDescription().bytes(), expected[i].description);
      EXPECT_EQ(member.getHelp().bytes(), "");
    }
  }
}

TEST(Blocks, DifferOnlyInTheirType) {
  const std::vector<std::pair<std::string, enumDDBlockType>> blocks = {
      {"transducer_block_1", DDBLOCK_TRANSDUCER},
      {"physical_block", DDBLOCK_PHYSICAL},
      {"func1_DI_block", DDBLOCK_FUNCTION},
  };
  Module module;
  for (const auto& [name, type] : blocks) {
    SCOPED_TRACE(name);
    // Every block starts with kind 7, so the kind assertion below shows that Calculate set it to
    // DDBLOCKKIND_STANDARD.
    auto block =
        std::make_unique<CDDBlock>(Module::definitionOf(name), static_cast<enumDDBlockKind>(7));
    module.calc.Calculate(module.context, block.get());
    EXPECT_EQ(block->getType(), type);
    // All three blocks have number 1; only the type tells them apart.
    EXPECT_EQ(block->getNumber(), 1);
    EXPECT_EQ(block->getBlockKind(), DDBLOCKKIND_STANDARD);
    EXPECT_TRUE(block->getAttributesAvailable());
  }
}

TEST(RefreshRelation, RereadsOverfillProtectionWhenWriteLockingChanges) {
  Module module;
  auto refresh = module.calculate<CDDRefresh>("phys_write_locking_trans1_overfill_protection");
  ASSERT_NE(refresh->getChanged(), nullptr);
  ASSERT_NE(refresh->getReread(), nullptr);
  ASSERT_EQ(refresh->getChanged()->Count(), 1);
  ASSERT_EQ(refresh->getReread()->Count(), 1);
  EXPECT_EQ(nameOf(refresh->getChanged()->getItem(0)), "phys_write_locking");
  // The ids are checked as well as the names, so the relation points at the catalogue's own
  // numbers, 437 and 344.
  EXPECT_EQ(refresh->getChanged()->getItem(0).getID(), 437);
  EXPECT_EQ(nameOf(refresh->getReread()->getItem(0)), "trans1_overfill_protection");
  EXPECT_EQ(refresh->getReread()->getItem(0).getID(), 344);
  EXPECT_TRUE(refresh->getAttributesAvailable());
}

// The host answers the module's requests for block and collection copies and
// for collection members from its own calculated copies.
class HostCopies : public ::testing::Test {
 protected:
  // Each test opens its own session on the module at DD_MODULE_PATH.
  void SetUp() override { session.open(); }

  // Gives the named item's definition from the open session. A missing name fails the test, and a
  // default definition is returned so the caller can still go on.
  CDDDefinition definition(const std::string& name) {
    const host::ItemEntry* entry = session.find(name);
    EXPECT_NE(entry, nullptr) << name;
    return entry ? *entry->prototype->getcDefinition() : CDDDefinition();
  }

  // trace is declared before session, so it already exists when session is built with it; members
  // are built in declaration order.
  host::Trace trace;
  host::Session session{DD_MODULE_PATH, trace};
};

TEST_F(HostCopies, ResolveCollectionMembersByTheirShortNames) {
  CDDDefinition func1 = definition("func1");
  std::unique_ptr<CDDCollection> copy(session.CopyCollection(session.context(), &func1));
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->getMemberSet(), nullptr);
  EXPECT_EQ(copy->getMemberSet()->Count(), 4);

  // The name is resolved within the collection copy, so out in func1 gives func1_DI_out_value.
  std::unique_ptr<CDDObject> out(session.ResolveMember(session.context(), copy.get(), "out"));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(nameOf(*out->getcDefinition()), "func1_DI_out_value");
  EXPECT_NE(out->CastToVariable(), nullptr);
  EXPECT_TRUE(out->getAttributesAvailable());

  // "actual_mode" names a different variable in each of the two block collections.
  CDDDefinition trans1 = definition("trans1");
  std::unique_ptr<CDDCollection> trans1Copy(session.CopyCollection(session.context(), &trans1));
  std::unique_ptr<CDDObject> fromTrans1(
      session.ResolveMember(session.context(), trans1Copy.get(), "actual_mode"));
  std::unique_ptr<CDDObject> fromFunc1(
      session.ResolveMember(session.context(), copy.get(), "actual_mode"));
  ASSERT_NE(fromTrans1, nullptr);
  ASSERT_NE(fromFunc1, nullptr);
  EXPECT_EQ(nameOf(*fromTrans1->getcDefinition()), "trans1_actual_mode");
  EXPECT_EQ(nameOf(*fromFunc1->getcDefinition()), "func1_DI_actual_mode");

  // An unknown short name and a null collection both give nullptr.
  EXPECT_EQ(session.ResolveMember(session.context(), copy.get(), "no_such_member"), nullptr);
  EXPECT_EQ(session.ResolveMember(session.context(), nullptr, "out"), nullptr);
}

TEST_F(HostCopies, CopyOnlyItemsOfTheAskedKind) {
  CDDDefinition physical = definition("physical_block");
  std::unique_ptr<CDDBlock> block(session.CopyBlock(session.context(), &physical));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->getType(), DDBLOCK_PHYSICAL);

  CDDDefinition collection = definition("stdView");
  // The definition's kind is checked: a collection asked for as a block, or a block asked for as a
  // collection, gives nullptr.
  EXPECT_EQ(session.CopyBlock(session.context(), &collection), nullptr);
  EXPECT_EQ(session.CopyCollection(session.context(), &physical), nullptr);
}

}  // namespace

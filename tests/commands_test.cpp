// The bus commands: the parameter table against the catalogue, and the
// commands the template builds from it as a host receives them.
#include "items/data/commands.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "items/data/catalogue.h"
#include "items/item_functions.h"
#include "tests/support/cmds_module.h"

namespace {

using Module = cmds_test::ModuleOnRecordingHost;

// Gives the definition's name as a std::string, for comparisons and failure messages.
std::string nameOf(const CDDDefinition& definition) {
  return definition.getName().bytes();
}

// The referenced id must exist, with the same name and kind. An ASSERT only ends this helper, so
// the caller's loop goes on.
void expectCatalogueItem(const items::ItemRef& ref, enumDDObjectKind kind) {
  const items::CatalogueRow* row = items::catalogueRow(ref.id);
  ASSERT_NE(row, nullptr) << ref.name;
  EXPECT_STREQ(row->name, ref.name) << "item " << ref.id;
  EXPECT_EQ(row->kind, kind) << ref.name;
}

// Every row names a block, a read command and at least one variable. A write id of 0 means the row
// has no write command, so only nonzero ones are checked.
TEST(CommandTable, NamesCatalogueItemsOfTheRightKind) {
  for (const items::CommandRow& row : items::kCommandRows) {
    expectCatalogueItem(row.block, DDKIND_BLOCK);
    expectCatalogueItem(row.read, DDKIND_COMMAND);
    if (row.write.id != 0) expectCatalogueItem(row.write, DDKIND_COMMAND);
    EXPECT_FALSE(row.dataItems().empty()) << row.read.name;
    for (const items::DataItemRow& item : row.dataItems()) {
      expectCatalogueItem({item.variable, item.name}, DDKIND_VARIABLE);
    }
  }
}

// commandOfItem must find a row for every command id and none for an item of any other kind.
TEST(CommandTable, BuildsEveryCatalogueCommandFromOneRowWithTheMatchingName) {
  int reads = 0;
  int writes = 0;
  for (const items::CatalogueRow& item : items::kCatalogue) {
    const items::CommandOfRow found = items::commandOfItem(item.id);
    if (item.kind != DDKIND_COMMAND) {
      EXPECT_EQ(found.row, nullptr) << item.name;
      continue;
    }
    ASSERT_NE(found.row, nullptr) << item.name;
    const std::string name = item.name;
    if (found.operation == DDOPERATION_READ) {
      ++reads;
      // rfind(prefix, 0) == 0 is a starts-with test, since the search may begin only at position
      // 0.
      EXPECT_EQ(name.rfind("read_", 0), 0U) << name;
    } else {
      // substr(5) drops the five letters of "read_", so the row of read_func1_DI_out must be built
      // as write_func1_DI_out.
      ++writes;
      // A write command transfers the parameter of the read command of the same name.
      EXPECT_EQ(name, "write_" + std::string(found.row->read.name).substr(5));
    }
  }
  // 75 reads and 41 writes make the 116 commands of the catalogue's command pass.
  EXPECT_EQ(reads, 75);
  EXPECT_EQ(writes, 41);
  // Ids that name no command give no row, whatever lies at them.
  for (engine::ItemId outside : {-1, 0, 484}) {
    EXPECT_EQ(items::commandOfItem(outside).row, nullptr) << outside;
  }
}

// A command as it is expected to be built: its block, parameter index, operation, and its data
// items in order, each a variable name with its mask, 0 where no mask is set.
struct ExpectedCommand {
  const char* command;
  const char* block;
  long index;
  enumDDCommandOperation operation;
  std::vector<std::pair<std::string, long>> items;  // variable, mask
};

// The list is built once on the first call and kept in a function-local static.
const std::vector<ExpectedCommand>& documentedCommands() {
  static const std::vector<ExpectedCommand> commands = {
      {"read_pv_d",
       "transducer_block_1",
       12,
       DDOPERATION_READ,
       {{"trans1_DI_value", 0}, {"trans1_DI_status_quality", 0xFC}, {"trans1_DI_status_limit", 3}}},
      {"write_func1_DI_out",
       "func1_DI_block",
       10,
       DDOPERATION_WRITE,
       {{"func1_DI_out_value", 0},
        {"func1_DI_out_status_quality", 0xFC},
        {"func1_DI_out_status_limit", 3}}},
      {"read_func1_DI_simulate",
       "func1_DI_block",
       24,
       DDOPERATION_READ,
       {{"func1_DI_simulate_status_quality", 0xFC},
        {"func1_DI_simulate_status_limit", 3},
        {"func1_DI_simulate_value", 0},
        {"func1_DI_simulation_enabled", 0}}},
      {"write_trans1_tag_desc",
       "transducer_block_1",
       2,
       DDOPERATION_WRITE,
       {{"trans1_tag_desc", 0}}},
      {"write_phys_device_ser_num",
       "physical_block",
       12,
       DDOPERATION_WRITE,
       {{"phys_device_ser_num", 0}}},
      {"read_phys_software_rev_numeric",
       "physical_block",
       8,
       DDOPERATION_READ,
       {{"phys_software_rev_000", 0},
        {"phys_software_rev_001", 0},
        {"phys_software_rev_002", 0},
        {"phys_software_rev_003", 0},
        {"phys_software_rev_004", 0},
        {"phys_software_rev_005", 0},
        {"phys_software_rev_rest", 0}}},
      {"read__TSR__phys_device_id",
       "physical_block",
       11,
       DDOPERATION_READ,
       {{"__TSR__phys_device_id", 0}}},
  };
  return commands;
}

TEST(CommandTemplate, BuildsTheDeviceCommands) {
  Module module;
  for (const ExpectedCommand& expected : documentedCommands()) {
    SCOPED_TRACE(expected.command);
    auto command = module.calculate<CDDCommand>(expected.command);
    ASSERT_NE(command->getBlock(), nullptr);
    EXPECT_EQ(nameOf(*command->getBlock()->getcDefinition()), expected.block);
    EXPECT_EQ(command->getBlock()->getType().has_value(), true) << "the block copy is calculated";
    ASSERT_NE(command->getIndex(), nullptr);
    EXPECT_EQ(command->getIndex()->getIndex(), expected.index);
    EXPECT_EQ(command->getOperation(), expected.operation);

    ASSERT_NE(command->getTransactionSet(), nullptr);
    ASSERT_EQ(command->getTransactionSet()->Count(), 1);
    const CDDTransaction& transaction = command->getTransactionSet()->getItem(0);
    // The single transaction is number 0.
    EXPECT_EQ(transaction.getNumber(), 0);
    // Both lists are there; the unused one is empty, not missing.
    ASSERT_NE(transaction.getRequest(), nullptr);
    ASSERT_NE(transaction.getReply(), nullptr);
    // The operation picks the list: a write carries its items in the request, a read in the reply.
    const bool writes = expected.operation == DDOPERATION_WRITE;
    const CDDDataItemList& used = writes ? *transaction.getRequest() : *transaction.getReply();
    const CDDDataItemList& unused = writes ? *transaction.getReply() : *transaction.getRequest();
    EXPECT_EQ(unused.Count(), 0);
    std::vector<std::pair<std::string, long>> items;
    for (int i = 0; i < used.Count(); ++i) {
      const CDDDataItem& item = used.getItem(i);
      EXPECT_EQ(item.getKind(), DDDATAITEM_REFERENCE);
      const CDDDefinition& variable = item.reference().getDefinition();
      EXPECT_EQ(variable.getKind(), DDKIND_VARIABLE);
      // Both the name and the id are checked, so an item that names one variable but carries
      // another's id fails.
      EXPECT_EQ(variable.getID(), Module::definitionOf(nameOf(variable)).getID());
      items.emplace_back(nameOf(variable), item.getMask());
    }
    // The items are compared as a whole vector, so their order and their masks must both match.
    EXPECT_EQ(items, expected.items);
    EXPECT_TRUE(command->getAttributesAvailable());
  }
}

// Every command asks for its block exactly once, releases the copy, and
// carries items in the list of its operation only; the status masks appear
// only as a quality/limit pair in the five status commands.
TEST(CommandTemplate, EveryCommandHasOneBlockOneTransactionAndStatusPairsOnly) {
  Module module;
  std::set<std::string> masked;
  std::map<std::pair<std::string, long>, int> readsPerParameter;
  // This walks every command in the catalogue, not only the documented ones above.
  for (const items::CatalogueRow& row : items::kCatalogue) {
    if (row.kind != DDKIND_COMMAND) continue;
    SCOPED_TRACE(row.name);
    module.host.calls.clear();
    auto command = module.calculate<CDDCommand>(row.name);
    const auto& calls = module.host.calls;
    // Each command makes exactly two host calls in this order, fetching the store and then copying
    // the block. The block's name is taken from the copy call's arguments.
    ASSERT_EQ(module.host.callNames(),
              (std::vector<std::string>{"CalcHost.GetItemStore", "ItemStore.CopyBlock"}));
    const std::string block = calls[1].items.at(0);
    EXPECT_EQ(module.liveBlockCopies, 0) << "the block copy is released";
    ASSERT_NE(command->getBlock(), nullptr);
    EXPECT_EQ(nameOf(*command->getBlock()->getcDefinition()), block);

    const CDDTransaction& transaction = command->getTransactionSet()->getItem(0);
    const bool writes = command->getOperation() == DDOPERATION_WRITE;
    // Only reads are counted, per pair of block and index, for the shared-parameter check at the
    // end.
    if (!writes) ++readsPerParameter[{block, command->getIndex()->getIndex()}];
    // The operation must match the name's prefix.
    EXPECT_EQ(writes, std::string(row.name).rfind("write_", 0) == 0);
    const CDDDataItemList& used = writes ? *transaction.getRequest() : *transaction.getReply();
    EXPECT_EQ((writes ? transaction.getReply() : transaction.getRequest())->Count(), 0);
    ASSERT_GT(used.Count(), 0);
    for (int i = 0; i < used.Count(); ++i) {
      const long mask = used.getItem(i).getMask();
      if (mask == 0) continue;
      masked.insert(row.name);
      // 0xFC covers the upper six bits and 0x03 the lower two, so each quality and limit pair
      // splits one byte between its two variables.
      if (mask == 0xFC) {
        // A quality item can't be last, since its limit must follow it.
        ASSERT_LT(i + 1, used.Count());
        EXPECT_EQ(used.getItem(i + 1).getMask(), 0x03) << "quality is followed by its limit";
      } else {
        EXPECT_EQ(mask, 0x03);
        // A limit can't come first, since its quality must come before it.
        ASSERT_GT(i, 0);
        EXPECT_EQ(used.getItem(i - 1).getMask(), 0xFC) << "limit follows its quality";
      }
    }
  }
  // Exactly the five status commands carry masks.
  EXPECT_EQ(masked, (std::set<std::string>{"read_pv_d", "read_func1_DI_out", "write_func1_DI_out",
                                           "read_func1_DI_simulate", "write_func1_DI_simulate"}));
  // Parameters that more than one read command reaches, each with other variables.
  const std::map<std::pair<std::string, long>, int> shared = {
      {{"physical_block", 0}, 2},  {{"physical_block", 8}, 3},  {{"physical_block", 10}, 2},
      {{"physical_block", 11}, 2}, {{"physical_block", 18}, 2},
  };
  // A parameter listed in shared must be reached that many times; every other parameter is reached
  // by exactly one read.
  for (const auto& [parameter, count] : readsPerParameter) {
    const auto it = shared.find(parameter);
    EXPECT_EQ(count, it == shared.end() ? 1 : it->second)
        << parameter.first << " index " << parameter.second;
  }
}

TEST(CommandTemplate, HostWithoutABlockCopyLeavesTheBlockOutAndTheRestIntact) {
  Module module;
  // The host refuses the block copy; the command is still built, only without a block.
  module.answerCopyBlock = false;
  auto command = module.calculate<CDDCommand>("read_pv_d");
  EXPECT_EQ(command->getBlock(), nullptr);
  ASSERT_NE(command->getIndex(), nullptr);
  EXPECT_EQ(command->getIndex()->getIndex(), 12);
  ASSERT_NE(command->getTransactionSet(), nullptr);
  // read_pv_d's reply keeps its 3 items, value, quality and limit, even without a block.
  EXPECT_EQ(command->getTransactionSet()->getItem(0).getReply()->Count(), 3);
  EXPECT_TRUE(command->getAttributesAvailable());
}

TEST(CommandTemplate, LeavesAnObjectOfAnotherItemUntouched) {
  Module module;
  // This command object carries a variable's definition. The calculation must return the same
  // pointer and set nothing on it, not even the attributes-available mark.
  CDDCommand notACommand(Module::definitionOf("trans1_DI_value"));
  EXPECT_EQ(items::calculateCommand(module.calc, module.context, &notACommand), &notACommand);
  EXPECT_FALSE(notACommand.getAttributesAvailable());
  EXPECT_EQ(notACommand.getTransactionSet(), nullptr);
}

}  // namespace

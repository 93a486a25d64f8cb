// The byte layout a host derives from a command's data items and the sizes
// of their variables.
#include "host/core/record_layout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "host/core/session.h"
#include "tests/support/shell_run.h"

namespace {

using host::RecordField;
using host::RecordLayout;
using host::RecordLayoutError;

// A mask of 0 marks an item that occupies its own bytes; a nonzero mask puts it in a byte shared
// with its neighbours.
struct Item {
  std::string variable;
  long mask = 0;
};

// A command as the module would build it, with the items in the list of its
// operation and the other list empty.
std::unique_ptr<CDDCommand> commandWith(enumDDCommandOperation operation,
                                        const std::vector<Item>& items) {
  auto command = std::make_unique<CDDCommand>(CDDDefinition(1, "a_command", DDKIND_COMMAND));
  command->putOperation(operation);
  // Both lists are created so the layout code finds one empty list. Only the list of the operation
  // is filled: the request for a write, the reply for a read.
  CDDTransaction transaction(0);
  transaction.setRequest(new CDDDataItemList());
  transaction.setReply(new CDDDataItemList());
  CDDDataItemList* list =
      operation == DDOPERATION_WRITE ? transaction.getRequest() : transaction.getReply();
  // Each data item gets its own definition id, starting at 100, so no two references share one.
  long id = 100;
  for (const Item& item : items) {
    CDDDataItem data;
    data.putKind(DDDATAITEM_REFERENCE);
    // The referenced definition carries only the variable's name; the size lookup below works from
    // that name.
    data.getReference()->putDefinition(
        CDDDefinition(id++, CStrPP(item.variable.c_str()), DDKIND_VARIABLE));
    data.putMask(item.mask);
    list->Add(data, -1, -1);
  }
  auto* set = new CDDTransactionSet();
  set->Insert(transaction);
  command->setTransactionSet(set);
  return command;
}

// The table is copied into the lambda. A name missing from it gives nullopt, which recordLayout
// refuses as a variable without a size.
host::VariableSizeOf sizes(std::map<std::string, int> table) {
  return [table](const CDDDefinition& variable) -> std::optional<int> {
    const auto it = table.find(variable.getName().bytes());
    if (it == table.end()) return std::nullopt;
    return it->second;
  };
}

struct Offsets {
  std::vector<int> offsets;
  int length;
};

Offsets offsetsOf(const RecordLayout& layout) {
  Offsets out{{}, layout.length};
  for (const RecordField& f : layout.fields) out.offsets.push_back(f.offset);
  return out;
}

// The masked status variables, quality and limit, are one byte each; value and dword are four
// bytes, word is two.
const host::VariableSizeOf kSizes = sizes({{"value", 4},
                                           {"byte", 1},
                                           {"quality", 1},
                                           {"limit", 1},
                                           {"word", 2},
                                           {"dword", 4},
                                           {"enabled", 1}});

TEST(RecordLayout, FieldsFollowEachOtherAndMaskedPairsShareTheirByte) {
  struct Case {
    const char* what;
    std::vector<Item> items;
    std::vector<int> offsets;
    int length;
  };
  // In the first case, value fills bytes 0 to 3, quality (mask 0xFC) starts byte 4 and limit (mask
  // 0x03) joins it, so the length is 5. In the third case, the second quality opens a new byte
  // instead of joining the full first one. The block header case has no alignment padding: the
  // word after byte 14 sits at 15, and the last byte ends at 20.
  const std::vector<Case> cases = {
      {"value then status byte", {{"value"}, {"quality", 0xFC}, {"limit", 0x03}}, {0, 4, 4}, 5},
      {"status byte first",
       {{"quality", 0xFC}, {"limit", 0x03}, {"value"}, {"enabled"}},
       {0, 0, 1, 5},
       6},
      {"two status bytes in a row",
       {{"quality", 0xFC}, {"limit", 0x03}, {"quality", 0xFC}, {"limit", 0x03}},
       {0, 0, 1, 1},
       2},
      {"block header",
       {{"byte"},
        {"byte"},
        {"byte"},
        {"byte"},
        {"dword"},
        {"word"},
        {"word"},
        {"word"},
        {"byte"},
        {"word"},
        {"word"},
        {"byte"}},
       {0, 1, 2, 3, 4, 8, 10, 12, 14, 15, 17, 19},
       20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Read and write commands must give the same layout, even though the items sit in the reply
    // list for one and the request list for the other.
    for (auto operation : {DDOPERATION_READ, DDOPERATION_WRITE}) {
      const RecordLayout layout = host::recordLayout(*commandWith(operation, c.items), kSizes);
      const Offsets got = offsetsOf(layout);
      EXPECT_EQ(got.offsets, c.offsets);
      EXPECT_EQ(got.length, c.length);
    }
  }
  // Besides offsets, each field keeps its variable name, its byte size and its mask.
  const RecordLayout status = host::recordLayout(
      *commandWith(DDOPERATION_READ, {{"value"}, {"quality", 0xFC}, {"limit", 0x03}}), kSizes);
  EXPECT_EQ(status.fields[1].variable, "quality");
  EXPECT_EQ(status.fields[1].size, 1);
  EXPECT_EQ(status.fields[2].mask, 0x03);
}

TEST(RecordLayout, RefusesWhatCannotBeLaidOut) {
  try {
    // The error text must name the variable that has no size.
    host::recordLayout(*commandWith(DDOPERATION_READ, {{"value"}, {"mystery"}}), kSizes);
    FAIL() << "a variable without size was laid out";
  } catch (const RecordLayoutError& e) {
    EXPECT_NE(std::string(e.what()).find("mystery"), std::string::npos) << e.what();
  }
  // A command with no operation and no transaction set cannot be laid out.
  CDDCommand bare(CDDDefinition(2, "bare", DDKIND_COMMAND));
  EXPECT_THROW(host::recordLayout(bare, kSizes), RecordLayoutError);
  // A write command must carry a request list to be packed.
  CDDCommand writeWithoutRequest(CDDDefinition(3, "w", DDKIND_COMMAND));
  writeWithoutRequest.putOperation(DDOPERATION_WRITE);
  // A transaction whose request list was never set.
  auto* set = new CDDTransactionSet();
  set->Insert(CDDTransaction(0));
  writeWithoutRequest.setTransactionSet(set);
  EXPECT_THROW(host::recordLayout(writeWithoutRequest, kSizes), RecordLayoutError);
}

TEST(RecordLayout, VariableSizeComesFromTheTypeWithFloatsDefaultingToFourBytes) {
  struct Case {
    enumDDVariableType type;
    std::optional<int> putSize;
    std::optional<int> expected;
  };
  // Float and double fall back to 4 and 8 bytes when no size is put. The other types need an
  // explicit size; an integer without one gives nullopt.
  const std::vector<Case> cases = {
      {DDTYPE_FLOAT, std::nullopt, 4},  {DDTYPE_FLOAT, 4, 4},
      {DDTYPE_DOUBLE, std::nullopt, 8}, {DDTYPE_UNSIGNED, 2, 2},
      {DDTYPE_ASCII, 16, 16},           {DDTYPE_INTEGER, std::nullopt, std::nullopt},
      {DDTYPE_ENUMERATED, 1, 1},
  };
  for (const Case& c : cases) {
    CDDVariable variable(CDDDefinition(5, "v", DDKIND_VARIABLE));
    auto* type = new CDDType(c.type);
    if (c.putSize) type->putSize(*c.putSize);
    variable.setTypeInfo(type);
    EXPECT_EQ(host::variableSize(variable), c.expected) << "type " << c.type;
  }
  // A variable with no type information has no size.
  CDDVariable untyped(CDDDefinition(6, "u", DDKIND_VARIABLE));
  EXPECT_EQ(host::variableSize(untyped), std::nullopt);
}

// The device's block headers, with the sizes the module calculates for their
// variables. NOTE: this needs the device's variable data (type sizes); while
// the module's variables still put no sizes it is skipped, and it must pass
// once they are in.
TEST(RecordLayoutOfTheDevice, BlockHeadersAddUpToTwentyBytes) {
  host::Trace trace;
  host::Session session(DD_MODULE_PATH, trace);
  session.open();
  // The test runs only once some calculated variable carries a size. Until then every layout would
  // fail for lack of sizes, so the test is skipped.
  bool anySize = false;
  for (const host::ItemEntry& item : session.items()) {
    if (item.kindCode != DDKIND_VARIABLE) continue;
    const std::unique_ptr<CDDObject> variable = session.calculate(item);
    const CDDType* type = variable->CastToVariable()->getTypeInfo();
    anySize = anySize || (type != nullptr && type->getSize().has_value());
  }
  if (!anySize) GTEST_SKIP() << "the module's variables carry no sizes yet";

  for (const char* name :
       {"read_trans1_blk", "read_phys_blk", "read_func1_DI_blk", "read__TSR__profile_rev"}) {
    SCOPED_TRACE(name);
    // This overload takes the variable sizes from the session instead of from a table.
    const RecordLayout layout = host::recordLayout(session, *session.find(name));
    EXPECT_EQ(layout.length, 20);
    const Offsets got = offsetsOf(layout);
    EXPECT_EQ(got.offsets, (std::vector<int>{0, 1, 2, 3, 4, 8, 10, 12, 14, 15, 17, 19}));
  }
  // The profile revision is the only field of its own in the identity check.
  const RecordLayout profile = host::recordLayout(session, *session.find("read__TSR__profile_rev"));
  EXPECT_EQ(profile.fields[7].variable, "__TSR__phys_profile_rev");
  EXPECT_EQ(profile.fields[7].offset, 12);
  EXPECT_EQ(profile.fields[7].size, 2);
  // Every command of the device can be laid out.
  for (const host::ItemEntry& item : session.items()) {
    if (item.kindCode == DDKIND_COMMAND) {
      EXPECT_NO_THROW(host::recordLayout(session, item)) << item.name;
    }
  }
}

// Runs ddhost with the device module in front of the arguments and merged output, so error text is
// captured too; the exit status is returned through status.
std::string runHost(const std::string& arguments, int& status) {
  const shell_run::Result ran = shell_run::ddhost(
      std::string("--module ") + DD_MODULE_PATH + " " + arguments, {.merged = true});
  status = ran.status;
  return ran.out;
}

TEST(LayoutCommand, ShowsTheStatusByteSharedAfterTheValue) {
  int status = 0;
  // The JSON output is an array with one layout per command named.
  const std::string output = runHost("--json layout read_pv_d", status);
  ASSERT_EQ(status, 0) << output;
  const nlohmann::json layouts = nlohmann::json::parse(output);
  ASSERT_EQ(layouts.size(), 1U);
  const nlohmann::json& fields = layouts[0].at("fields");
  ASSERT_EQ(fields.size(), 3U);
  EXPECT_EQ(fields[0].at("variable"), "trans1_DI_value");
  EXPECT_EQ(fields[1].at("mask"), 0xFC);
  EXPECT_EQ(fields[2].at("mask"), 0x03);
  // The masked pair starts right after the value and shares one byte, so the length ends one
  // status byte past the value.
  EXPECT_EQ(fields[1].at("offset"), fields[0].at("size"));
  EXPECT_EQ(fields[2].at("offset"), fields[1].at("offset"));
  EXPECT_EQ(layouts[0].at("length"),
            fields[1].at("offset").get<int>() + fields[1].at("size").get<int>());
}

TEST(LayoutCommand, RejectsItemsThatAreNotCommands) {
  int status = 0;
  const std::string output = runHost("layout phys_tag_desc", status);
  // Exit status 2 with exactly this message is what a name that is not a command must produce.
  EXPECT_EQ(status, 2);
  EXPECT_EQ(output, "ddhost: 'phys_tag_desc' is not a command\n");
}

}  // namespace

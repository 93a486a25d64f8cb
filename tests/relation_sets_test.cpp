// What the catalogue build tells the host about the commands' variables and
// the variables' relations, in the order the host receives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "host/core/session.h"
#include "items/data/catalogue.h"
#include "items/data/variable_relations.h"
#include "tests/support/cmds_module.h"
#include "tests/support/shell_run.h"

namespace {

using Module = cmds_test::ModuleOnRecordingHost;
using testing_support::HostCall;

// Names are collected in catalogue order, which the first test expects to match the order of the
// host's calls.
std::vector<std::string> namesOfKind(enumDDObjectKind kind) {
  std::vector<std::string> names;
  for (const items::CatalogueRow& row : items::kCatalogue) {
    if (row.kind == kind) names.push_back(row.name);
  }
  return names;
}

// The calls after the last AddItem: the relation passes.
std::vector<HostCall> relationCalls(const testing_support::RecordingHost& host) {
  // The search runs from the back; base() of the reverse iterator points one past the AddItem it
  // found, so for calls [A, AddItem, X, Y] the result is [X, Y]. If there is no AddItem, base() is
  // begin and every call is returned.
  auto lastItem = std::find_if(host.calls.rbegin(), host.calls.rend(),
                               [](const HostCall& c) { return c.call == "ItemStore.AddItem"; });
  return {lastItem.base(), host.calls.end()};
}

// The variables a calculated command transfers, in data-item order.
std::vector<std::string> transferred(Module& module, const std::string& command, bool request) {
  // Only the first transaction of the calculated command is read.
  auto object = module.calculate<CDDCommand>(command);
  const CDDTransaction& t = object->getTransactionSet()->getItem(0);
  const CDDDataItemList& list = request ? *t.getRequest() : *t.getReply();
  std::vector<std::string> names;
  for (int i = 0; i < list.Count(); ++i) {
    // Each data item's referenced definition supplies the variable's name.
    names.push_back(list.getItem(i).reference().getDefinition().getName().bytes());
  }
  return names;
}

TEST(RelationSets, CommandPairsInItemIdOrderMatchTheCommandsThenEmptyVariableSets) {
  // Once construction returns, the recording host holds every call of the catalogue build.
  Module module;
  const testing_support::RecordingHost& host = module.host;
  const std::vector<HostCall> calls = relationCalls(host);
  const std::vector<std::string> commands = namesOfKind(DDKIND_COMMAND);

  // Request and reply alternate per command, each after its own ItemStore fetch;
  // the variable pass fetches ItemStore once for all its calls.
  std::vector<std::string> expectedCalls;
  // Each command contributes four calls in a fixed order: fetch, request, fetch, reply.
  for (size_t i = 0; i < commands.size(); ++i) {
    expectedCalls.insert(expectedCalls.end(),
                         {"CalcHost.GetItemStore", "ItemStore.AddRequestVariables",
                          "CalcHost.GetItemStore", "ItemStore.AddReplyVariables"});
  }
  expectedCalls.push_back("CalcHost.GetItemStore");
  // One relation call per variable; the sorted comparison below ties this count to the catalogue's
  // variables.
  expectedCalls.insert(expectedCalls.end(), 220, "ItemStore.AddVariableRelations");
  std::vector<std::string> callNames;
  for (const HostCall& c : calls) callNames.push_back(c.call);
  EXPECT_EQ(callNames, expectedCalls);

  // The sizes are asserted so that indexing both lists by the command's position stays in range.
  ASSERT_EQ(host.requestSets.size(), commands.size());
  ASSERT_EQ(host.replySets.size(), commands.size());
  for (size_t i = 0; i < commands.size(); ++i) {
    // Each recorded set pairs the command name the host received with the variable names it
    // received.
    const auto& [requestCommand, request] = host.requestSets[i];
    const auto& [replyCommand, reply] = host.replySets[i];
    SCOPED_TRACE(commands[i]);
    EXPECT_EQ(requestCommand, commands[i]);
    EXPECT_EQ(replyCommand, commands[i]);
    // Exactly one side carries the variables, and they are the command's own.
    EXPECT_NE(request.empty(), reply.empty());
    // The recorded lists are compared with a fresh calculation of the same command, so they must
    // match data-item order, not just the same members.
    EXPECT_EQ(request, transferred(module, commands[i], true));
    EXPECT_EQ(reply, transferred(module, commands[i], false));
  }

  std::vector<std::string> expectedOrder;
  // Each id is looked up and dereferenced, which relies on every id in the fixed order having a
  // catalogue row.
  for (engine::ItemId id : items::kVariableRelationOrder) {
    expectedOrder.push_back(items::catalogueRow(id)->name);
  }
  std::vector<std::string> variablePass;
  for (const auto& [variable, set] : host.variableSets) {
    // In the variable pass every variable is sent with an empty relation set.
    EXPECT_TRUE(set.empty()) << variable;
    variablePass.push_back(variable);
  }
  EXPECT_EQ(variablePass, expectedOrder);
  // The fixed order names every variable exactly once.
  std::vector<std::string> sorted = variablePass;
  std::vector<std::string> variables = namesOfKind(DDKIND_VARIABLE);
  // Once both lists are sorted, equality means the same names the same number of times, so a
  // duplicate or a missing variable fails.
  std::sort(sorted.begin(), sorted.end());
  std::sort(variables.begin(), variables.end());
  EXPECT_EQ(sorted, variables);
  EXPECT_EQ(variablePass.front(), "refer_write_locking");
  EXPECT_EQ(variablePass.back(), "_TSRGSD_ChannelProtectionSlot01");
}

TEST(RelationSets, RecordsAreListedFieldByFieldWithRepeatedPlaceholders) {
  Module module;
  // The maps are keyed by command; operator[] on a command that never arrived gives an empty list
  // instead of an error.
  std::map<std::string, std::vector<std::string>> replies(module.host.replySets.begin(),
                                                          module.host.replySets.end());
  std::map<std::string, std::vector<std::string>> requests(module.host.requestSets.begin(),
                                                           module.host.requestSets.end());
  EXPECT_EQ(
      replies["read_trans1_blk"],
      (std::vector<std::string>{
          "trans1_blk_reserve", "trans1_blk_object", "trans1_blk_parent_class", "trans1_blk_class",
          "trans1_blk_dd_reference", "trans1_blk_dd_rev", "trans1_blk_profile",
          "trans1_blk_profile_rev", "trans1_blk_execution_time", "trans1_blk_highest_rel_offset",
          "trans1_blk_index_view_1", "trans1_blk_num_view_lists"}));
  // A write command sends its variable in the request and nothing in the reply.
  EXPECT_EQ(requests["write_trans1_tag_desc"], std::vector<std::string>{"trans1_tag_desc"});
  EXPECT_TRUE(replies["write_trans1_tag_desc"].empty());

  // These placeholders stand in the list where a record field has no variable of its own, one per
  // field width.
  const std::string b8 = "__TSR__dummy__8bit";
  const std::string b16 = "__TSR__dummy__16bit";
  const std::string b32 = "__TSR__dummy__32bit";
  // Twelve fields in record order, where only the eighth, at index 7, has a named variable.
  EXPECT_EQ(replies["read__TSR__profile_rev"],
            (std::vector<std::string>{b8, b8, b8, b8, b32, b16, b16, "__TSR__phys_profile_rev", b8,
                                      b16, b16, b8}));
}

// The host keeps the relation sets and shows them with the catalogue.
TEST(RelationSets, HostShowsTheRelationsWithTheCatalogue) {
  // The host program runs as a separate process, so this checks what it prints and not the
  // module's calls.
  const shell_run::Result ran =
      shell_run::ddhost(std::string("--module ") + DD_MODULE_PATH + " --json catalogue");
  ASSERT_EQ(ran.status, 0) << ran.err;
  const std::string& output = ran.out;

  // at() throws when the key is missing, which fails the test instead of reading a null.
  const nlohmann::json relations = nlohmann::json::parse(output).at("relations");
  ASSERT_EQ(relations.size(), 116U);
  // Every relation from the catalogue build belongs to transaction 0.
  for (const auto& relation : relations) EXPECT_EQ(relation.at("transaction"), 0);
  EXPECT_EQ(relations.front().at("command"), "read_trans1_blk");
  const auto profile = std::find_if(relations.begin(), relations.end(), [](const auto& r) {
    return r.at("command") == "read__TSR__profile_rev";
  });
  ASSERT_NE(profile, relations.end());
  EXPECT_TRUE(profile->at("request").empty());
  // The reply must have the same twelve entries as in the test on record fields, with the named
  // variable at the same index.
  ASSERT_EQ(profile->at("reply").size(), 12U);
  EXPECT_EQ(profile->at("reply")[7], "__TSR__phys_profile_rev");
}

// A command's lists named again (in parts, or for another transaction) are
// kept with the command's relation for that transaction; a new command
// gets its own, and every earlier relation stays as it was.
TEST(RelationSets, ListsNamedAgainJoinTheirCommandsRelation) {
  host::Trace trace;
  // The session is driven directly so the test can add variable lists after the build has run.
  host::Session session(DD_MODULE_PATH, trace);
  session.open();
  const size_t built = session.relations().size();
  // The lambda returns an iterator that the checks dereference, so each command and transaction
  // looked up must exist.
  const auto relationOf = [&](const std::string& command, int transaction) {
    const auto& all = session.relations();
    return std::find_if(all.begin(), all.end(), [&](const host::CommandRelation& r) {
      return r.command == command && r.transaction == transaction;
    });
  };
  // The reply list is copied before the additions, so it keeps the list as it was built.
  const std::vector<std::string> replyBuilt = relationOf("read_trans1_st_rev", 0)->reply;
  CDDDefinitionSet extra;
  extra.Insert(CDDDefinition(9001, CStrPP("extra_variable"), DDKIND_VARIABLE));
  const auto name = [](const char* command, int transaction) {
    // The command definition is built here and is not taken from the catalogue; only its name and
    // the transaction number identify the relation.
    return CDDTransactionRef(transaction, CDDDefinition(9000, CStrPP(command), DDKIND_COMMAND));
  };
  // The same command and transaction must join the existing relation.
  CDDTransactionRef again = name("read_trans1_st_rev", 0);
  session.AddReplyVariables(&again, &extra);
  // The same command with transaction 1 must start a new relation.
  CDDTransactionRef second = name("read_trans1_st_rev", 1);
  session.AddRequestVariables(&second, &extra);
  // A new command gets one relation that holds both its request and its reply.
  CDDTransactionRef fresh = name("read_extra", 0);
  session.AddRequestVariables(&fresh, &extra);
  session.AddReplyVariables(&fresh, &extra);

  // The two new relations are transaction 1 of the existing command and read_extra.
  ASSERT_EQ(session.relations().size(), built + 2);
  std::vector<std::string> replyNow = replyBuilt;
  replyNow.push_back("extra_variable");
  // The added variable is appended after the built reply list.
  EXPECT_EQ(relationOf("read_trans1_st_rev", 0)->reply, replyNow);
  EXPECT_TRUE(relationOf("read_trans1_st_rev", 0)->request.empty());
  EXPECT_EQ(relationOf("read_trans1_st_rev", 1)->request,
            std::vector<std::string>{"extra_variable"});
  EXPECT_EQ(relationOf("read_extra", 0)->request, std::vector<std::string>{"extra_variable"});
  EXPECT_EQ(relationOf("read_extra", 0)->reply, std::vector<std::string>{"extra_variable"});
  // The first relation is unchanged, so new relations are added after the built ones.
  EXPECT_EQ(session.relations().front().command, "read_trans1_blk");

  // Many more commands than the catalogue has: each is still found again.
  const size_t before = session.relations().size();
  // The first pass creates 300 relations and the second must find each of them again.
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 300; ++i) {
      const std::string command = "extra_command_" + std::to_string(i);
      // i % 3 spreads the commands over transactions 0 to 2, so extra_command_299 uses transaction
      // 2.
      CDDTransactionRef ref = name(command.c_str(), i % 3);
      session.AddReplyVariables(&ref, &extra);
    }
  }
  // Only the first pass adds relations.
  ASSERT_EQ(session.relations().size(), before + 300);
  // Each pass appended extra_variable once to the same relation.
  EXPECT_EQ(relationOf("extra_command_299", 2)->reply,
            (std::vector<std::string>{"extra_variable", "extra_variable"}));
}

}  // namespace

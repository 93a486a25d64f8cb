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

#include "items/data/catalogue.h"
#include "items/data/variable_relations.h"
#include "tests/support/cmds_recording_host.h"

namespace {

using cmds_test::HostCall;
using cmds_test::RecordingHost;

std::vector<std::string> namesOfKind(enumDDObjectKind kind) {
  std::vector<std::string> names;
  for (const items::CatalogueRow& row : items::kCatalogue) {
    if (row.kind == kind) names.push_back(row.name);
  }
  return names;
}

// The calls after the last AddItem: the relation passes.
std::vector<HostCall> relationCalls(const RecordingHost& host) {
  auto lastItem = std::find_if(host.calls.rbegin(), host.calls.rend(),
                               [](const HostCall& c) { return c.call == "AddItem"; });
  return {lastItem.base(), host.calls.end()};
}

std::vector<HostCall> withoutGetItemStore(const std::vector<HostCall>& calls) {
  std::vector<HostCall> out;
  std::copy_if(calls.begin(), calls.end(), std::back_inserter(out),
               [](const HostCall& c) { return c.call != "GetItemStore"; });
  return out;
}

// The variables a calculated command transfers, in data-item order.
std::vector<std::string> transferred(RecordingHost& host, const std::string& command,
                                     bool request) {
  auto object = host.calculate<CDDCommand>(command);
  const CDDTransaction& t = object->getTransactionSet()->getItem(0);
  const CDDDataItemList& list = request ? *t.getRequest() : *t.getReply();
  std::vector<std::string> names;
  for (int i = 0; i < list.Count(); ++i) {
    names.push_back(list.getItem(i).reference().getDefinition().getName().bytes());
  }
  return names;
}

TEST(RelationSets, CommandPairsInItemIdOrderMatchTheCommandsThenEmptyVariableSets) {
  RecordingHost host;
  const std::vector<HostCall> all = relationCalls(host);
  const std::vector<HostCall> calls = withoutGetItemStore(all);
  const std::vector<std::string> commands = namesOfKind(DDKIND_COMMAND);
  ASSERT_EQ(calls.size(), 2 * commands.size() + 220);

  for (size_t i = 0; i < commands.size(); ++i) {
    const HostCall& request = calls[2 * i];
    const HostCall& reply = calls[2 * i + 1];
    SCOPED_TRACE(commands[i]);
    EXPECT_EQ(request.call, "AddRequestVariables");
    EXPECT_EQ(reply.call, "AddReplyVariables");
    EXPECT_EQ(request.subject, commands[i]);
    EXPECT_EQ(reply.subject, commands[i]);
    EXPECT_EQ(request.transaction, 0);
    EXPECT_EQ(reply.transaction, 0);
    // Exactly one side carries the variables, and they are the command's own.
    EXPECT_NE(request.names.empty(), reply.names.empty());
    EXPECT_EQ(request.names, transferred(host, commands[i], true));
    EXPECT_EQ(reply.names, transferred(host, commands[i], false));
  }

  std::vector<std::string> expectedOrder;
  for (engine::ItemId id : items::kVariableRelationOrder) {
    expectedOrder.push_back(items::catalogueRow(id)->name);
  }
  std::vector<std::string> variablePass;
  for (size_t i = 2 * commands.size(); i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].call, "AddVariableRelations");
    EXPECT_TRUE(calls[i].names.empty()) << calls[i].subject;
    variablePass.push_back(calls[i].subject);
  }
  EXPECT_EQ(variablePass, expectedOrder);
  // The fixed order names every variable exactly once.
  std::vector<std::string> sorted = variablePass;
  std::vector<std::string> variables = namesOfKind(DDKIND_VARIABLE);
  std::sort(sorted.begin(), sorted.end());
  std::sort(variables.begin(), variables.end());
  EXPECT_EQ(sorted, variables);
  EXPECT_EQ(variablePass.front(), "refer_write_locking");
  EXPECT_EQ(variablePass.back(), "_TSRGSD_ChannelProtectionSlot01");

  // ItemStore is fetched for every command call, and once for the whole variable pass.
  const auto getItemStores = std::count_if(
      all.begin(), all.end(), [](const HostCall& c) { return c.call == "GetItemStore"; });
  EXPECT_EQ(getItemStores, static_cast<long>(2 * commands.size() + 1));
  const auto firstVariable = std::find_if(
      all.begin(), all.end(), [](const HostCall& c) { return c.call == "AddVariableRelations"; });
  ASSERT_NE(firstVariable, all.begin());
  EXPECT_EQ(std::prev(firstVariable)->call, "GetItemStore");
}

TEST(RelationSets, RecordsAreListedFieldByFieldWithRepeatedPlaceholders) {
  RecordingHost host;
  std::map<std::string, HostCall> replies;
  std::map<std::string, HostCall> requests;
  for (const HostCall& c : relationCalls(host)) {
    if (c.call == "AddReplyVariables") replies[c.subject] = c;
    if (c.call == "AddRequestVariables") requests[c.subject] = c;
  }
  EXPECT_EQ(
      replies["read_trans1_blk"].names,
      (std::vector<std::string>{
          "trans1_blk_reserve", "trans1_blk_object", "trans1_blk_parent_class", "trans1_blk_class",
          "trans1_blk_dd_reference", "trans1_blk_dd_rev", "trans1_blk_profile",
          "trans1_blk_profile_rev", "trans1_blk_execution_time", "trans1_blk_highest_rel_offset",
          "trans1_blk_index_view_1", "trans1_blk_num_view_lists"}));
  EXPECT_EQ(requests["write_trans1_tag_desc"].names, std::vector<std::string>{"trans1_tag_desc"});
  EXPECT_TRUE(replies["write_trans1_tag_desc"].names.empty());

  const std::string b8 = "__TSR__dummy__8bit";
  const std::string b16 = "__TSR__dummy__16bit";
  const std::string b32 = "__TSR__dummy__32bit";
  EXPECT_EQ(replies["read__TSR__profile_rev"].names,
            (std::vector<std::string>{b8, b8, b8, b8, b32, b16, b16, "__TSR__phys_profile_rev", b8,
                                      b16, b16, b8}));
}

// The host keeps the relation sets and shows them with the catalogue.
TEST(RelationSets, HostShowsTheRelationsWithTheCatalogue) {
  const std::string command =
      std::string(DD_HOST_PATH) + " --module " + DD_MODULE_PATH + " --json catalogue";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  ASSERT_EQ(pclose(pipe), 0);

  const nlohmann::json relations = nlohmann::json::parse(output).at("relations");
  ASSERT_EQ(relations.size(), 116U);
  EXPECT_EQ(relations.front().at("command"), "read_trans1_blk");
  const auto profile = std::find_if(relations.begin(), relations.end(), [](const auto& r) {
    return r.at("command") == "read__TSR__profile_rev";
  });
  ASSERT_NE(profile, relations.end());
  EXPECT_EQ(profile->at("transaction"), 0);
  EXPECT_TRUE(profile->at("request").empty());
  ASSERT_EQ(profile->at("reply").size(), 12U);
  EXPECT_EQ(profile->at("reply")[7], "__TSR__phys_profile_rev");
}

}  // namespace

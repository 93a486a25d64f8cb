// The page shows every parameter with the value, access, reason and range
// that `ddhost --json params` gives for the same project, and the menu trees
// with the marks of `ddhost --json menu`.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>

#include "tests/support/shell_run.h"
#include "tests/support/web_server_fixture.h"

namespace web_test {
namespace {

class WebParamsMatch : public ServerFixture {
 protected:
  void SetUp() override {
    // One project per test and process: ctest runs this fixture's tests side by side.
    project = ::testing::TempDir() + "web_params_match_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
              std::to_string(::getpid()) + ".json";
    std::remove(project.c_str());
    // Away from the defaults: the low-density points become valid.
    const auto made = shell_run::run(shell_run::ddhost() + " --project " + project +
                                     " edit --offline trans1_density_switch=0"
                                     " trans1_time_delay_cover=4");
    ASSERT_EQ(made.status, 0) << made.out;
    ServerFixture::SetUp();
  }
  void TearDown() override {
    ServerFixture::TearDown();
    std::remove(project.c_str());
  }

  json ddhostJson(const std::string& arguments) {
    const auto ran = shell_run::run(shell_run::ddhost() + " --json --project " + project + " " +
                                    arguments + " 2>/dev/null");
    EXPECT_EQ(ran.status, 0) << arguments;
    return json::parse(ran.out);
  }
};

// Offline both hold for the project; online both for the device's values
// (the factory device on both sides), where the project's density switch
// does not count.
TEST_F(WebParamsMatch, EveryParameterAsTheCommandLineShowsIt) {
  for (const bool online : {false, true}) {
    SCOPED_TRACE(online ? "online" : "offline");
    std::string names;
    std::map<std::string, json> cli;
    for (const json& block : ddhostJson(online ? "params" : "params --offline"))
      for (const json& row : block["parameters"]) {
        cli[row["name"]] = row;
        names += (names.empty() ? "" : ",") + row["name"].get<std::string>();
      }
    ASSERT_GT(cli.size(), 50u);
    const Reply page = get("/api/values?names=" + names + (online ? "&online=1" : ""));
    ASSERT_EQ(page.status, 200);
    ASSERT_EQ(page.body["values"].size(), cli.size());
    size_t closed = 0;
    for (const json& shown : page.body["values"]) {
      const json& row = cli[shown["name"]];
      const std::string name = shown["name"];
      EXPECT_EQ(shown["value"], row["value"]) << name;
      EXPECT_EQ(shown["shownValue"], row["shownValue"]) << name;
      EXPECT_EQ(shown["valid"], row["valid"]) << name;
      EXPECT_EQ(shown["writable"], row["writable"]) << name;
      EXPECT_EQ(shown.value("reason", ""), row["reason"]) << name;
      EXPECT_EQ(shown["allowed"], row["allowed"]) << name;
      if (!row["writable"].get<bool>()) ++closed;
    }
    EXPECT_GT(closed, 0u) << "some parameters cannot be written here";
    // The project makes the low-density points valid, the device does not.
    EXPECT_EQ(cli["trans1_frequency_switch_low_ld"]["valid"], !online);
  }
}

// name path -> the variable's node fields that carry value and access.
void collect(const json& node, const std::string& path, std::map<std::string, json>& out) {
  for (size_t i = 0; node.contains("items") && i < node["items"].size(); ++i) {
    const json& child = node["items"][i];
    const std::string here =
        path + "/" + std::to_string(i) + ":" + child["name"].get<std::string>();
    if (child["kind"] == "variable") {
      out[here] = {child.value("value", json()), child["readOnly"], child["writable"],
                   child.value("reason", ""), child["valid"]};
    }
    collect(child, here, out);
  }
}

TEST_F(WebParamsMatch, MenuTreesCarryTheCommandLinesMarks) {
  for (const char* menu : {"DTM_Offline_menu", "DTM_Online_menu"}) {
    std::map<std::string, json> cli;
    std::map<std::string, json> web;
    collect(ddhostJson(std::string("menu ") + menu), "", cli);
    collect(get(std::string("/api/menus/") + menu).body, "", web);
    ASSERT_FALSE(cli.empty()) << menu;
    EXPECT_EQ(web, cli) << menu;
  }
}

}  // namespace
}  // namespace web_test

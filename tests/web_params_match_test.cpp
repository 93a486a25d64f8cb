// Every parameter the page shows under the offline and the online entry
// menu has the value and the read-only mark that the command line shows for
// it (`ddhost --json menu`).
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <memory>

#include "tests/support/web_server_fixture.h"

namespace web_test {
namespace {

json ddhostJson(const std::string& arguments) {
  const std::string command =
      std::string(DD_HOST_PATH) + " " + arguments + " </dev/null 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  std::array<char, 4096> buffer{};
  while (fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
  return json::parse(out);
}

// name -> (value, readOnly) of every variable below a tree, by its path.
void collect(const json& node, const std::string& path,
             std::map<std::string, std::pair<json, bool>>& out) {
  for (size_t i = 0; node.contains("items") && i < node["items"].size(); ++i) {
    const json& child = node["items"][i];
    const std::string here =
        path + "/" + std::to_string(i) + ":" + child["name"].get<std::string>();
    if (child["kind"] == "variable") out[here] = {child.value("value", json()), child["readOnly"]};
    collect(child, here, out);
  }
}

using WebParamsMatch = ServerFixture;

TEST_F(WebParamsMatch, ValuesAndReadOnlyMarksMatchTheCommandLine) {
  for (const char* menu : {"DTM_Offline_menu", "DTM_Online_menu"}) {
    std::map<std::string, std::pair<json, bool>> cli;
    std::map<std::string, std::pair<json, bool>> web;
    collect(ddhostJson(std::string("--json menu ") + menu), "", cli);
    collect(get(std::string("/api/menus/") + menu).body, "", web);
    ASSERT_FALSE(cli.empty()) << menu;
    ASSERT_EQ(web.size(), cli.size()) << menu;
    for (const auto& [path, shown] : cli) {
      ASSERT_TRUE(web.count(path)) << path;
      EXPECT_EQ(web[path].second, shown.second) << path;
      const std::string name = path.substr(path.rfind(':') + 1);
      const Reply value = get("/api/values?names=" + name);
      ASSERT_EQ(value.status, 200) << name;
      EXPECT_EQ(value.body["values"][0]["value"], shown.first) << name;
    }
  }
}

}  // namespace
}  // namespace web_test

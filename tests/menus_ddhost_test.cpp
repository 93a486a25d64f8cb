// The menus as ddhost shows them: the parameter lists through `show`, and
// the tree of `menu` for people and as JSON.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/shell_run.h"

namespace {

using nlohmann::json;

using shell_run::Result;

// stdout and stderr in one, as a person sees them.
Result ddhost(const std::string& arguments) {
  // Output is merged so that error messages on stderr can be checked in the same text as normal
  // output.
  return shell_run::ddhost(arguments, {.merged = true});
}

json ddhostJson(const std::string& arguments) {
  const Result r = ddhost("--json " + arguments);
  EXPECT_EQ(r.status, 0) << arguments << ": " << r.out;
  // On a failed run a null value is returned instead of parsing error text, so the callers'
  // comparisons fail instead of the parse throwing.
  return r.status == 0 ? json::parse(r.out) : json();
}

TEST(MenusDdhost, ParameterListsFollowTheFailSafeType) {
  const struct {
    const char* menu;
    const char* set;
    size_t count;
  } cases[] = {
      {"download_variables", "--set func1_DI_fsafe_type=0", 45},
      {"download_variables", "--set func1_DI_fsafe_type=1", 44},
      {"upload_variables", "--set func1_DI_fsafe_type=0", 17},
      {"upload_variables", "--set func1_DI_fsafe_type=1", 16},
  };
  for (const auto& c : cases) {
    // `show` answers with an array of menus, and `[0]` is the one asked for.
    const json items = ddhostJson(std::string("show ") + c.menu + " " + c.set)[0]["items"];
    EXPECT_EQ(items.size(), c.count) << c.menu << " " << c.set;
  }
  int outStatusLimit = 0;
  const json download = ddhostJson("show download_variables --set func1_DI_fsafe_type=0");
  for (const json& item : download[0]["items"]) {
    // Adding the comparison's bool counts matching entries. Both entries of the same variable must
    // appear, since the list does not merge repeated items.
    outStatusLimit += item["item"] == "func1_DI_out_status_limit";
  }
  EXPECT_EQ(outStatusLimit, 2);
}

TEST(MenusDdhost, MenuJsonIsTheNestedTreeInTheChosenLanguage) {
  // `--lang de` makes labels come from the German sections, so "Tab_s_PA_Profil" reads "Diskreter
  // Eingang".
  const json root = ddhostJson("--lang de menu DTM_Offline_menu");
  EXPECT_EQ(root["name"], "DTM_Offline_menu");
  EXPECT_EQ(root["kind"], "menu");
  EXPECT_EQ(root["access"], "offline");
  ASSERT_EQ(root["items"].size(), 2U);
  const json& profile = root["items"][1];
  EXPECT_EQ(profile["name"], "Tab_s_PA_Profil");
  EXPECT_EQ(profile["label"], "Diskreter Eingang");

  // Everything below the root, found by name wherever it sits.
  std::function<const json*(const json&, const std::string&)> find =
      [&](const json& node, const std::string& name) -> const json* {
    // The search is depth-first and returns the first match in pre-order. Nodes without "items"
    // are leaves.
    if (node["name"] == name) return &node;
    if (!node.contains("items")) return nullptr;
    for (const json& child : node["items"]) {
      if (const json* found = find(child, name)) return found;
    }
    return nullptr;
  };
  const json* certificates = find(root, "phys_device_certification");
  ASSERT_NE(certificates, nullptr);
  EXPECT_EQ((*certificates)["kind"], "variable");
  EXPECT_EQ((*certificates)["readOnly"], true);
  // Variable nodes carry their current value as well as their texts.
  EXPECT_TRUE(certificates->contains("value"));

  const json reset = ddhostJson("menu OnlineDialog_reset");
  const json* method = find(reset, "method_phys_factory_reset_warm");
  ASSERT_NE(method, nullptr);
  EXPECT_EQ((*method)["kind"], "method");
}

TEST(MenusDdhost, MenuTreeForPeopleMarksReadOnlyItemsMethodsAndOtherAccess) {
  const Result r = ddhost("menu Menu_S_alarm");
  ASSERT_EQ(r.status, 0) << r.out;
  // The tree for people starts with the menu's label, not its name.
  EXPECT_EQ(r.out.rfind("Alarm States", 0), 0U) << r.out;
  // The branch sign marks the last child of a node.
  EXPECT_NE(r.out.find("└─ Discrete Input Function Block 1"), std::string::npos) << r.out;
  // The alarm page is an online menu inside an offline one.
  EXPECT_NE(r.out.find("Alarm Summary"), std::string::npos);
  EXPECT_NE(r.out.find("online"), std::string::npos);

  const Result reset = ddhost("menu OnlineDialog_reset");
  EXPECT_NE(reset.out.find("method"), std::string::npos) << reset.out;
  // The summary line counts the tree's items by kind.
  EXPECT_NE(reset.out.find("1 menu, 1 variable, 3 methods"), std::string::npos) << reset.out;

  const Result safety = ddhost("menu Tab_s_HV_safty_settings");
  EXPECT_NE(safety.out.find("read-only"), std::string::npos) << safety.out;
}

TEST(MenusDdhost, MenuOfSomethingElseIsBadInput) {
  for (const char* name : {"phys_tag_desc", "no_such_menu"}) {
    const Result r = ddhost(std::string("menu ") + name);
    // A name of another kind and an unknown name both exit with status 2, with a message starting
    // "ddhost: ".
    EXPECT_EQ(r.status, 2) << name;
    EXPECT_EQ(r.out.rfind("ddhost: ", 0), 0U) << r.out;
  }
}

TEST(MenusDdhost, MemberReferencesShowTheTargetsWithTheCollectionsTexts) {
  // Menus come back in argument order, so the specialist tab is at index 0.
  const json menus = ddhostJson("show Tab_s_HV_communication Tab_m_HV_communication");
  ASSERT_EQ(menus.size(), 2U);
  const char* const targets[] = {"phys_tag_desc", "phys_descriptor", "phys_device_ser_num"};
  const char* const descriptions[] = {"Tag  |de|Messtelle", "Descriptor  |de|Descriptor",
                                      "Serial number  |de|Serien Nummer"};
  for (const json& menu : menus) {
    SCOPED_TRACE(menu["name"].get<std::string>());
    ASSERT_EQ(menu["items"].size(), 3U);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(menu["items"][i]["item"], targets[i]);
      EXPECT_EQ(menu["items"][i]["description"], descriptions[i]);
      // Member references take their descriptions and help from the collection's members, here
      // with an empty help text.
      EXPECT_EQ(menu["items"][i]["help"], "");
    }
  }
  // The serial number is read-only in the specialist tab only.
  EXPECT_EQ(menus[0]["items"][2]["readOnly"], true);
  EXPECT_EQ(menus[1]["items"][2]["readOnly"], false);

  // The overview shows the actual mode of both blocks, both members named
  // "actual_mode" in their collections.
  const json overview = ddhostJson("menu Page_diagnosis_overview");
  ASSERT_EQ(overview["items"].size(), 2U);
  EXPECT_EQ(overview["items"][0]["name"], "trans1_actual_mode");
  EXPECT_EQ(overview["items"][1]["name"], "func1_DI_actual_mode");
  EXPECT_EQ(overview["items"][1]["description"], "Discrete Input Function Block 1");
}

}  // namespace

// The device's menu tree as a whole: every name in the menu tables names the
// right kind of item, and walking all menus through the module gives the
// device's counts, access codes, read-only marks and texts.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "items/data/catalogue.h"
#include "items/data/menus.h"
#include "tests/support/menus_fixture.h"

namespace {

using menus_test::MenuHost;

// The kind of a named item of the catalogue.
enumDDObjectKind kindOf(const std::string& name) {
  // This is a linear scan, and the first row with that name decides the kind.
  for (const items::CatalogueRow& row : items::kCatalogue) {
    if (name == row.name) return row.kind;
  }
  // The failure is recorded without stopping the test, and `DDKIND_GRAPH` is returned so the
  // caller still has a kind to compare.
  ADD_FAILURE() << name << " is no item of the catalogue";
  return DDKIND_GRAPH;
}

// The kind of an item a table names by number and name; both must agree.
enumDDObjectKind kindOf(const items::ItemRef& ref) {
  // The number finds the row, and the name stored in the reference must equal that row's name,
  // which catches tables whose number and name disagree.
  const items::CatalogueRow* row = items::catalogueRow(ref.id);
  if (row == nullptr) {
    ADD_FAILURE() << ref.id << " names no item";
    return DDKIND_GRAPH;
  }
  EXPECT_STREQ(row->name, ref.name) << "item " << ref.id;
  return row->kind;
}

TEST(MenuData, EveryMenuHasOneRowAndEveryReferenceItsItemAndKind) {
  int menus = 0;
  for (const items::CatalogueRow& row : items::kCatalogue) {
    // Only catalogue rows of menu kind need a menu row of the same name.
    if (row.kind != DDKIND_MENU) continue;
    ++menus;
    const items::MenuRow* menu = items::menuRow(row.id);
    ASSERT_NE(menu, nullptr) << row.name;
    EXPECT_STREQ(menu->name, row.name);
  }
  EXPECT_EQ(menus, 119);
  // Both counts are 119, and each catalogue menu was found above, so the menu table holds no row
  // beyond those menus.
  EXPECT_EQ(items::allMenuRows().size(), 119U);

  for (const items::MenuRow* menu : items::allMenuRows()) {
    SCOPED_TRACE(menu->name);
    for (const items::MenuEntry& entry : menu->items) {
      const enumDDObjectKind kind = kindOf(entry.item);
      // A member reference names the collection that holds the member. Any other entry must name a
      // variable, a menu or a method directly.
      if (entry.member != nullptr) {
        EXPECT_EQ(kind, DDKIND_COLLECTION);
      } else {
        EXPECT_TRUE(kind == DDKIND_VARIABLE || kind == DDKIND_MENU || kind == DDKIND_METHOD)
            << entry.item.name;
      }
      if (entry.condition) {
        // A conditional entry's condition must read a variable.
        EXPECT_EQ(kindOf(entry.condition->variable), DDKIND_VARIABLE);
      }
    }
    if (menu->actions == nullptr) continue;
    // Menus without actions are skipped above. The three action lists, when present, may hold
    // methods only.
    for (const auto* list :
         {&menu->actions->preRead, &menu->actions->preWrite, &menu->actions->postWrite}) {
      for (const items::ItemRef& method : *list) EXPECT_EQ(kindOf(method), DDKIND_METHOD);
    }
  }
}

// All 119 menus as the module calculates them, with the fail-safe value
// offered.
class MenuTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fail-safe type of 0 is offered before any menu is built, so the conditional fail-safe
    // value is among the items. Every menu is built once here and all tests of the fixture read
    // the same results.
    host.host.values["func1_DI_fsafe_type"] = CDDCommonVariant(0);
    for (const items::MenuRow* row : items::allMenuRows()) menus[row->name] = host.menu(row->name);
  }
  // `at` throws on an unknown name, so a misspelt menu fails the test instead of adding an empty
  // entry.
  const CDDMenu& menu(const std::string& name) { return *menus.at(name); }

  MenuHost host;
  std::map<std::string, std::unique_ptr<CDDMenu>> menus;
};

TEST_F(MenuTree, CountsItemsByKindReadOnlyMarksAndOnlineMenus) {
  std::map<std::string, int> counts;
  for (const auto& [name, menu] : menus) {
    EXPECT_TRUE(menu->getAttributesAvailable()) << name;
    ASSERT_NE(menu->getMenuItems(), nullptr) << name << ": the item list is always set";
    if (*menu->getAccess() == DDACCESS_ONLINE) ++counts["online"];
    const CDDMenuItemList& items = *menu->getMenuItems();
    for (int i = 0; i < items.Count(); ++i) {
      const CDDMenuItem& item = items.getItem(i);
      if (item.getQualification(DDQUALIFIER_READ_ONLY)) ++counts["read-only"];
      // An item with a description came from a member reference and is counted as a member. Every
      // other item is counted by the catalogue kind of its definition's name, keyed by the kind's
      // number as text.
      if (item.getDescription()) {
        ++counts["member"];
      } else {
        ++counts[std::to_string(kindOf(item.getDefinition().getName().bytes()))];
      }
    }
  }
  EXPECT_EQ(counts["online"], 35);
  EXPECT_EQ(counts["read-only"], 40);
  EXPECT_EQ(counts["member"], 29);
  EXPECT_EQ(counts[std::to_string(DDKIND_VARIABLE)], 384);
  EXPECT_EQ(counts[std::to_string(DDKIND_MENU)], 91);
  EXPECT_EQ(counts[std::to_string(DDKIND_METHOD)], 6);
  // After all 119 menus are built, no object the host handed over is still alive.
  EXPECT_EQ(host.alive(), 0);
}

TEST_F(MenuTree, NoMenuContainsItselfAndThe34RootsContainAllOthers) {
  std::map<std::string, std::vector<std::string>> submenus;
  std::set<std::string> contained;
  for (const auto& [name, menu] : menus) {
    const CDDMenuItemList& items = *menu->getMenuItems();
    for (int i = 0; i < items.Count(); ++i) {
      const std::string child = items.getItem(i).getDefinition().getName().bytes();
      // Only children that are themselves menus become edges of the tree.
      if (!menus.count(child)) continue;
      submenus[name].push_back(child);
      contained.insert(child);
    }
  }
  // Depth first; a menu met again on its own path would contain itself.
  std::set<std::string> path;
  std::function<void(const std::string&)> walk = [&](const std::string& name) {
    // A failing `ASSERT` returns only from the lambda, so the walks from the other menus still
    // run.
    ASSERT_TRUE(path.insert(name).second) << name << " contains itself";
    for (const std::string& child : submenus[name]) walk(child);
    // The name leaves the path on the way back, so a menu reached by two different routes is not
    // taken for a cycle; only a repeat on the current path is.
    path.erase(name);
  };
  // Walking from every menu, not only the roots, also finds cycles that no root reaches.
  for (const auto& entry : menus) walk(entry.first);
  // Roots are the menus no other menu contains: 119 menus minus 85 contained ones gives 34.
  EXPECT_EQ(menus.size() - contained.size(), 34U);
  EXPECT_FALSE(contained.count("DTM_Offline_menu"));
  EXPECT_TRUE(contained.count("Page_alarm_sum_func1"));
}

TEST_F(MenuTree, AccessOfMenusWhoseNamesSuggestOtherwise) {
  const std::pair<const char*, enumDDAccessType> cases[] = {
      {"DTM_Offline_menu", DDACCESS_OFFLINE},
      {"DTM_DIAGNOSIS_MENU", DDACCESS_OFFLINE},
      {"OnlineWindow_display", DDACCESS_OFFLINE},
      {"OnlineDialog_reset", DDACCESS_OFFLINE},
      {"Page_simulation_output_func1_online", DDACCESS_OFFLINE},
      {"Page_alarm_sum_func1", DDACCESS_ONLINE},
      {"DTM_Trend_menu", DDACCESS_ONLINE},
      {"Tab_s_certificates_online", DDACCESS_ONLINE},
  };
  // Access comes from each menu's definition, not its name: "OnlineWindow_display" is offline and
  // "Tab_s_certificates_online" is online.
  for (const auto& [name, access] : cases) EXPECT_EQ(*menu(name).getAccess(), access) << name;
}

TEST_F(MenuTree, LabelsAndHelpByteForByte) {
  struct Case {
    const char* menu;
    const char* label;
    std::optional<std::string> help;
  };
  // Texts are compared raw: Windows-1252 bytes with every language section, nothing picked or
  // converted.
  const std::string resetHelp =
      "Commands the field device electronics to reset.  |de|Bewirkt ein R\xfc"
      "cksetzen der Feldger\xe4te-Elektronik.  |fr|Commande la remise \xe0 z\xe9ro du syst\xe8me "
      "\xe9lectronique de l'appareil de terrain.  |it|Genera un reset della parte elettronica "
      "degli apparecchi di campo.  |es|Efect\xfa"
      "a un reset de la electr\xf3nica del aparato de campo.";
  const Case cases[] = {
      {"Menu_Main_Specialist",
       "&Main Menu  |de|&Hauptmen\xfc  |fr|Menu &principal  |it|Menu P&rincipale  |es|&Men\xfa "
       "principal",
       std::nullopt},
      {"DTM_Trend_menu", "", std::nullopt},
      {"Menu_CommError", " ", std::nullopt},
      {"Group_display_trans1",
       "Measured Value  |de|Messwert  |fr|Valeur de mesure   |it|Valore di misura  |es|Valor "
       "medido",
       std::nullopt},
      {"Tab_s_PA_Profil",
       "Discrete Input  |de|Diskreter Eingang  |fr|Entr\xe9"
       "e TOR  |it|Ingresso digitale  |sp|Entrada digital",
       std::nullopt},
      {"Page_diagnosis_overview",
       "Overview  |de|\xdc"
       "bersicht  |fr|Synopsis  |it|Panoramica  |es|Sinopsis",
       std::nullopt},
      {"DTM_DIAGNOSIS_MENU", "|en|Instrument health status|de|Ger\xe4testatus", std::nullopt},
      {"download_variables",
       "&Upload Menu  |de|&Uploadmen\xfc  |fr|Menu &Upload  |it|Menu Cari&ca  |es|&Men\xfa "
       "Cargar",
       std::nullopt},
      {"Page_reset",
       "Master Reset  |de|R\xfc"
       "cksetzen  |fr|Remise \xe0 z\xe9ro  |it|Reset  |es|Reset maestro",
       resetHelp},
      {"OnlineDialog_reset", nullptr, resetHelp},
      {"DTM_write_locking", nullptr, ""},
      {"BarVal_out_display_func1", nullptr, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.menu);
    const CDDMenu& m = menu(c.menu);
    // Every menu has a label. A null label in the table means only its presence is checked, as for
    // menus whose label is long.
    ASSERT_TRUE(m.getLabel().has_value());
    if (c.label) {
      EXPECT_EQ(m.getLabel()->bytes(), c.label);
    }
    // Help is compared as an optional. Absent help must stay absent, and an empty help text, as on
    // "DTM_write_locking", is not the same as none.
    EXPECT_EQ(m.getHelp() ? std::optional(m.getHelp()->bytes()) : std::nullopt, c.help);
  }
}

TEST_F(MenuTree, ReadOnlyMarksBelongToTheMenuNotTheVariable) {
  // This looks for the first item whose definition has that name. It records a failure and answers
  // false if the menu has no such item.
  auto readOnly = [&](const char* menuName, const char* itemName) {
    const CDDMenuItemList& items = *menu(menuName).getMenuItems();
    for (int i = 0; i < items.Count(); ++i) {
      if (items.getItem(i).getDefinition().getName().bytes() == itemName)
        return items.getItem(i).getQualification(DDQUALIFIER_READ_ONLY);
    }
    ADD_FAILURE() << itemName << " is not in " << menuName;
    return false;
  };
  // Read-only marks belong to a menu's entries: the same variable is read-only in one tab and
  // writable in its sibling.
  EXPECT_TRUE(readOnly("Tab_m_ident_opunit", "phys_tag_desc"));
  EXPECT_TRUE(readOnly("Page_diagnosis_general", "phys_tag_desc"));
  EXPECT_FALSE(readOnly("Tab_s_ident_opunit", "phys_tag_desc"));
  EXPECT_TRUE(readOnly("Tab_s_ident_device", "phys_device_ser_num"));
  EXPECT_FALSE(readOnly("Tab_m_ident_device", "phys_device_ser_num"));
  EXPECT_TRUE(readOnly("Tab_m_ident_device", "phys_install_date"));
  EXPECT_TRUE(readOnly("Tab_s_HV_communication", "phys_device_ser_num"));
  EXPECT_FALSE(readOnly("Tab_m_HV_communication", "phys_device_ser_num"));
  EXPECT_FALSE(readOnly("Tab_s_HV_communication_online", "phys_device_ser_num"));
  EXPECT_TRUE(readOnly("Tab_s_HV_safty_settings", "trans1_overfill_protection"));
  EXPECT_FALSE(readOnly("Tab_s_HV_safty_settings_online", "trans1_overfill_protection"));
}

TEST_F(MenuTree, MainMenusHaveAnEmptyButPresentItemList) {
  for (const char* name : {"Menu_Main_Specialist", "Menu_Main_Maintenance"}) {
    ASSERT_NE(menu(name).getMenuItems(), nullptr) << name;
    // The list is present, not null, even though it holds no items.
    EXPECT_EQ(menu(name).getMenuItems()->Count(), 0) << name;
  }
}

}  // namespace

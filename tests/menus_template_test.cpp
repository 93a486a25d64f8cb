// The menu template: what a menu asks of the host and in which order, how it
// builds member references and the conditional item, and that it skips an
// item the host cannot supply without leaking what the host handed over.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/menus_fixture.h"

namespace {

using menus_test::idOf;
using menus_test::itemNames;
using menus_test::MenuHost;
using Names = std::vector<std::string>;

// Each member reference makes three calls: it copies the collection, resolves the member in that
// copy, then copies the collection again.
TEST(MenuTemplate, MemberReferencesAskForCopyMemberAndSecondCopyInThatOrder) {
  MenuHost host;
  const auto menu = host.menu("Tab_s_HV_communication");

  EXPECT_EQ(host.storeCalls(), (Names{
                                   "CopyCollection stdView",
                                   "ResolveMember phys_tag_desc",
                                   "CopyCollection stdView",
                                   "CopyCollection stdView",
                                   "ResolveMember phys_descriptor",
                                   "CopyCollection stdView",
                                   "CopyCollection stdView",
                                   "ResolveMember phys_device_ser_num",
                                   "CopyCollection stdView",
                               }));
  // This is checked after building, before the menu is inspected, so nothing depends on the menu
  // keeping host objects.
  EXPECT_EQ(host.alive(), 0) << "every copy, member and value handed over is released";

  // The items are the members' target variables, with the members' texts;
  // the qualification comes on top of them.
  EXPECT_EQ(itemNames(*menu), (Names{"phys_tag_desc", "phys_descriptor", "phys_device_ser_num"}));
  const CDDMenuItemList& items = *menu->getMenuItems();
  EXPECT_EQ(items.getItem(0).getDescription()->bytes(), "Tag  |de|Messtelle");
  EXPECT_EQ(items.getItem(2).getDescription()->bytes(), "Serial number  |de|Serien Nummer");
  EXPECT_EQ(items.getItem(2).getHelp()->bytes(), "");
  EXPECT_FALSE(items.getItem(0).getQualification(DDQUALIFIER_READ_ONLY));
  EXPECT_TRUE(items.getItem(2).getQualification(DDQUALIFIER_READ_ONLY));
  // The item's definition is the target variable's own, identified by its catalogue number.
  EXPECT_EQ(items.getItem(0).getDefinition().getID(), idOf("phys_tag_desc"));
}

TEST(MenuTemplate, MemberNamesAreShortNamesInsideTheirCollection) {
  MenuHost host;
  const auto menu = host.menu("Page_diagnosis_overview");
  EXPECT_EQ(itemNames(*menu), (Names{"trans1_actual_mode", "func1_DI_actual_mode"}));
  // The same short name in two collections resolves to two distinct variables.
  EXPECT_EQ(host.storeCalls(),
            (Names{"CopyCollection trans1", "ResolveMember actual_mode", "CopyCollection trans1",
                   "CopyCollection func1", "ResolveMember actual_mode", "CopyCollection func1"}));
  EXPECT_EQ(host.alive(), 0);
}

TEST(MenuTemplate, PlainItemsCarryNoTextsAndAskTheHostNothing) {
  MenuHost host;
  const auto menu = host.menu("Page_diagnosis_general");
  // Plain items need nothing from the host, yet they still carry the menu's read-only mark.
  EXPECT_TRUE(host.storeCalls().empty());
  const CDDMenuItem& first = menu->getMenuItems()->getItem(0);
  EXPECT_FALSE(first.getDescription().has_value());
  EXPECT_FALSE(first.getHelp().has_value());
  EXPECT_TRUE(first.getQualification(DDQUALIFIER_READ_ONLY));
}

// Whatever the host fails to supply, only the item that needed it is left
// out, and everything the host did hand over is released.
struct HostFailure {
  const char* what;
  void (*arrange)(MenuHost&);
  Names expected;
};

// Copies are counted from 1 in call order. Copies 1 and 2 serve "phys_tag_desc", 3 and 4
// "phys_descriptor", and 5 and 6 "phys_device_ser_num". So null copy 6 drops only the serial
// number, and copy 4 without members drops only the descriptor.
const HostFailure kHostFailures[] = {
    {"no first copy of the collection",
     [](MenuHost& h) { h.nullCopies = {1}; },
     {"phys_descriptor", "phys_device_ser_num"}},
    {"no member object",
     [](MenuHost& h) { h.unresolvable = {"phys_descriptor"}; },
     {"phys_tag_desc", "phys_device_ser_num"}},
    {"no second copy",
     [](MenuHost& h) { h.nullCopies = {6}; },
     {"phys_tag_desc", "phys_descriptor"}},
    {"second copy lacks the member",
     [](MenuHost& h) { h.copiesWithoutMembers = {4}; },
     {"phys_tag_desc", "phys_device_ser_num"}},
    {"no collection at all", [](MenuHost& h) { h.nullCopies = {1, 2, 3, 4, 5, 6}; }, {}},
};

TEST(MenuTemplate, SkipsOnlyTheItemTheHostCannotSupply) {
  for (const HostFailure& failure : kHostFailures) {
    SCOPED_TRACE(failure.what);
    // Each failure gets a fresh host, so no arranged failure or count carries over.
    MenuHost host;
    failure.arrange(host);
    const auto menu = host.menu("Tab_s_HV_communication");
    EXPECT_EQ(itemNames(*menu), failure.expected);
    // A skipped item does not mark the menu's attributes unavailable.
    EXPECT_TRUE(menu->getAttributesAvailable());
    EXPECT_EQ(host.alive(), 0);
  }
}

TEST(MenuTemplate, AnExceptionFromTheHostStillReleasesWhatItHandedOver) {
  MenuHost host;
  host.resolvingThrows = true;
  EXPECT_THROW(host.menu("Tab_s_HV_communication"), std::runtime_error);
  // The exception stops the build during the first member lookup, and the first copy is still
  // released.
  EXPECT_EQ(host.storeCalls(), (Names{"CopyCollection stdView", "ResolveMember phys_tag_desc"}));
  EXPECT_EQ(host.alive(), 0);
}

// The fail-safe value item follows the type only when the type reads as zero, whether stored as
// int or long. A type of 1 or 2, or no value at all, leaves it out, which makes each list one item
// shorter.
TEST(MenuTemplate, FailSafeValueFollowsFailSafeTypeOnlyInModeZero) {
  struct Case {
    const char* menu;
    std::optional<CDDCommonVariant> failSafeType;  // none: the host has no value
    size_t count;
  };
  const Case cases[] = {
      {"download_variables", CDDCommonVariant(0), 45},
      {"download_variables", CDDCommonVariant(0L), 45},
      {"download_variables", CDDCommonVariant(1), 44},
      {"download_variables", CDDCommonVariant(2), 44},
      {"download_variables", std::nullopt, 44},
      {"upload_variables", CDDCommonVariant(0), 17},
      {"upload_variables", CDDCommonVariant(1), 16},
      {"upload_variables", std::nullopt, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.menu) + " with fail-safe type " +
                 (c.failSafeType ? std::to_string(c.failSafeType->getLong()) : "unknown"));
    MenuHost host;
    if (c.failSafeType) {
      host.host.values["func1_DI_fsafe_type"] = *c.failSafeType;
    } else {
      // With no value from the host, the menu is built as for a non-zero type.
      host.host.returnNullValues = true;
    }
    const auto menu = host.menu(c.menu);
    const Names names = itemNames(*menu);
    EXPECT_EQ(names.size(), c.count);
    // The condition's variable is read exactly once per menu.
    EXPECT_EQ(host.storeCalls(), Names{"GetVariableValue func1_DI_fsafe_type"});
    EXPECT_EQ(host.alive(), 0);

    const auto type = std::find(names.begin(), names.end(), "func1_DI_fsafe_type");
    ASSERT_NE(type, names.end());
    // The value item must come right after the type item, not just appear somewhere in the list.
    const bool present =
        std::next(type) != names.end() && *std::next(type) == "func1_DI_fsafe_value";
    EXPECT_EQ(present, c.count == 45 || c.count == 17);
  }
}

TEST(MenuTemplate, DownloadListKeepsBothEntriesOfTheOutStatusLimit) {
  MenuHost host;
  host.host.values["func1_DI_fsafe_type"] = CDDCommonVariant(0);
  const Names names = itemNames(*host.menu("download_variables"));
  ASSERT_EQ(names.size(), 45U);
  // Indices 39 and 43 both hold the same variable, which shows repeated entries are kept in place.
  EXPECT_EQ(names[39], "func1_DI_out_status_limit");
  EXPECT_EQ(names[43], "func1_DI_out_status_limit");
}

TEST(MenuTemplate, ParameterListsCarryTheirActionsAndNoOtherMenuDoes) {
  MenuHost host;
  host.host.values["func1_DI_fsafe_type"] = CDDCommonVariant(0);
  auto names = [](const CDDDefinitionList* list) {
    Names out;
    for (int i = 0; list && i < list->Count(); ++i) {
      out.push_back(list->getItem(i).getName().bytes());
      // Both numbers of every action entry are -1.
      EXPECT_EQ(list->getEntry(i).first, -1);
      EXPECT_EQ(list->getEntry(i).second, -1);
    }
    return out;
  };

  const auto download = host.menu("download_variables");
  EXPECT_EQ(names(download->getPreReadActions()), Names{"pre_read_download_variables"});
  // Absent action lists are null, not empty lists.
  EXPECT_EQ(download->getPreWriteActions(), nullptr);
  EXPECT_EQ(download->getPostWriteActions(), nullptr);

  const auto upload = host.menu("upload_variables");
  EXPECT_EQ(upload->getPreReadActions(), nullptr);
  EXPECT_EQ(names(upload->getPreWriteActions()),
            (Names{"pre_write_upload_variables", "meth_write_ser_num", "meth_trans1_frequency",
                   "meth_standard_unlock"}));
  EXPECT_EQ(names(upload->getPostWriteActions()), Names{"post_write_upload_variables"});

  const auto page = host.menu("Page_write_locking");
  EXPECT_EQ(page->getPreReadActions(), nullptr);
  EXPECT_EQ(page->getPreWriteActions(), nullptr);
  EXPECT_EQ(page->getPostWriteActions(), nullptr);
}

TEST(MenuTemplate, ObjectOfAnotherKindIsReturnedUntouched) {
  MenuHost host;
  // A host may hand a menu's definition in an object of another class.
  CDDVariable stranger(host.calc.definition(idOf("Tab_s_ident")));
  // An object of another class comes back as the same pointer, and its attributes are never
  // filled.
  EXPECT_EQ(host.calc.Calculate(nullptr, &stranger), &stranger);
  EXPECT_FALSE(stranger.getAttributesAvailable());
}

}  // namespace

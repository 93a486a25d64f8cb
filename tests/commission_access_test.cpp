// Effective access: the menu's mark, the module's handling and validity
// joined into one answer with the reason a person reads, the parameter table
// and the host's communication menu built on it.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "device/simulated_device.h"
#include "host/core/device_access.h"
#include "host/core/effective_access.h"
#include "host/core/errors.h"
#include "host/core/host_items.h"
#include "host/core/menu_tree.h"
#include "host/core/parameter_table.h"
#include "tests/support/host_session.h"

namespace commission_test {
namespace {

using host::effectiveAccess;

// Each case opens a fresh session, sets the listed values and asks for one variable without the
// menu's mark; the expected reason is the exact text, empty when writable. Most variables appear
// twice, at the session's starting values and after the value their reason names is changed. This
// shows that the named value decides. For example, trans1_frequency_switch_low_hd starts read-only
// with the lock at 5672 and becomes writable with phys_write_locking at 41613.
TEST(EffectiveAccess, NamesTheConditionThatDecides) {
  const struct {
    const char* variable;
    std::vector<std::pair<const char*, int>> values;
    bool writable;
    const char* reason;
  } cases[] = {
      {"phys_tag_desc", {}, true, ""},
      {"phys_tag_desc",
       {{"phys_write_locking", 0}},
       false,
       "read-only while phys_write_locking is 0"},
      {"trans1_frequency_switch_low_hd", {}, false, "read-only while phys_write_locking is 5672"},
      {"trans1_frequency_switch_low_hd", {{"phys_write_locking", 41613}}, true, ""},
      // The density switch decides validity before the lock is looked at.
      {"trans1_frequency_switch_low_ld",
       {{"phys_write_locking", 47250}},
       false,
       "invalid while trans1_density_switch is 1 (>0,7 g/cm3)"},
      {"trans1_frequency_switch_low_ld",
       {{"phys_write_locking", 47250}, {"trans1_density_switch", 0}},
       true,
       ""},
      {"func1_DI_out_status_quality",
       {},
       false,
       "read-only while func1_DI_target_mode is 8 (AUTO)"},
      {"func1_DI_out_status_quality", {{"func1_DI_target_mode", 16}}, true, ""},
      // Asked for its enumerators only: the quality is no reason.
      {"func1_DI_simulate_status_limit",
       {},
       false,
       "read-only while func1_DI_simulation_enabled is 0 (Disabled)"},
      {"phys_software_rev", {}, false, "read-only"},
  };
  // A new OpenSession for each case keeps one case's set() calls from reaching the next case.
  for (const auto& c : cases) {
    OpenSession s;
    for (const auto& [name, value] : c.values) s.set(name, value);
    // Failures inside the loop are labelled with the variable, since several cases share the same
    // expectations.
    SCOPED_TRACE(c.variable);
    // Passing false as the menu mark leaves only the module's handling and validity to decide, so
    // the reason names a variable or is plain "read-only".
    const host::EffectiveAccess access =
        effectiveAccess(s.session, s.item(c.variable), false, "en");
    EXPECT_EQ(access.writable, c.writable);
    EXPECT_EQ(access.reason, c.reason);
  }
}

// Working out access can look at other variables' values and at enumerators. The whole value map
// is taken before and compared after two calls, one with the menu mark set, so anything a probe
// changed and did not restore shows up as a difference.
TEST(EffectiveAccess, ProbingLeavesTheValuesAsTheyWere) {
  OpenSession s;
  const auto before = s.session.values().all();
  effectiveAccess(s.session, s.item("func1_DI_simulate_status_limit"), false, "en");
  effectiveAccess(s.session, s.item("func1_DI_out_status_limit"), true, "en");
  EXPECT_EQ(s.session.values().all(), before);
}

// phys_tag_desc is writable unmarked in the first test. With the menu mark true it becomes
// read-only, menuReadOnly is set, and the reason names the menu instead of a variable, because the
// module itself would allow the write.
TEST(EffectiveAccess, MenuMarkCountsWhereTheModuleAllowsWriting) {
  OpenSession s;
  const host::EffectiveAccess access =
      effectiveAccess(s.session, s.item("phys_tag_desc"), true, "en");
  EXPECT_FALSE(access.writable);
  EXPECT_TRUE(access.menuReadOnly);
  EXPECT_EQ(access.reason, "read-only in this menu");
}

// Every variable the online menu shows that cannot be written is marked,
// and the summary counts them.
TEST(EffectiveAccess, OnlineMenuMarksEveryVariableThatCannotBeWritten) {
  OpenSession s;
  // The tree carries a precomputed access for each variable node. The walk checks that access
  // against a fresh effectiveAccess call made with the node's own readOnly mark.
  const host::MenuNode tree = host::buildMenuTree(s.session, s.item("DTM_Online_menu"), "en");
  int variables = 0;
  int closed = 0;
  // A std::function is used because the lambda has to call itself by name to descend into
  // submenus.
  std::function<void(const host::MenuNode&)> walk = [&](const host::MenuNode& node) {
    for (const host::MenuNode& child : node.children) {
      if (child.kindCode == DDKIND_VARIABLE) {
        ++variables;
        // The lambda returns void, so ASSERT_TRUE is allowed in it; a failure ends only the
        // current call of walk.
        ASSERT_TRUE(child.effective) << child.name;
        const host::EffectiveAccess again =
            effectiveAccess(s.session, s.item(child.name), child.readOnly, "en");
        EXPECT_EQ(child.effective->writable, again.writable) << child.name;
        if (!child.effective->writable) {
          ++closed;
          EXPECT_FALSE(child.effective->reason.empty()) << child.name;
        }
      }
      // The walk descends into every child, variable or not, so variables inside nested submenus
      // count toward the total too.
      walk(child);
    }
  };
  walk(tree);
  // The variable count covers the whole online menu including nested submenus, not only its top
  // level.
  EXPECT_EQ(variables, 52);
  const std::string text = host::renderMenuTree(tree);
  // The rendered summary must state the same number of closed variables that the walk counted.
  // That number is followed by a breakdown which begins with 4 invalid.
  EXPECT_NE(text.find(std::to_string(closed) + " cannot be written (4 invalid"), std::string::npos)
      << text;
  EXPECT_NE(text.find("read-only while phys_write_locking is 5672"), std::string::npos);
  // dump() writes without spaces, so "writable":false is searched as an exact substring of at
  // least one node.
  const nlohmann::json json = host::menuTreeJson(tree);
  EXPECT_NE(json.dump().find("\"writable\":false"), std::string::npos);
}

TEST(ParameterTable, RowsCarryBlockIndexAccessAndRange) {
  OpenSession s;
  // Taken with this menu, the table has one block with five rows. The fourth row is
  // trans1_frequency_switch_low_hd, with its range and shown value in units, read-only at the
  // starting lock, and relative index 28.
  const auto table = host::parameterTable(s.session, &s.item("Tab_s_HV_sensor_data"), "en");
  ASSERT_EQ(table.size(), 1U);
  EXPECT_EQ(table[0].block, "transducer_block_1");
  ASSERT_EQ(table[0].rows.size(), 5U);
  const host::ParameterRow& low = table[0].rows[3];
  EXPECT_EQ(low.name, "trans1_frequency_switch_low_hd");
  EXPECT_EQ(low.allowed, "0..1500 Hz");
  EXPECT_EQ(low.shownValue, "0 Hz");
  EXPECT_FALSE(low.access.writable);
  EXPECT_EQ(low.relativeIndex, 28);

  // Without a menu: every device parameter, none of the host's copies.
  const auto all = host::parameterTable(s.session, nullptr, "en");
  std::vector<std::string> blocks;
  for (const auto& block : all) {
    blocks.push_back(block.block);
    // rfind(prefix, 0) returns 0 only when the name starts with the prefix, so this fails for any
    // row of the host's __TSR__ items.
    for (const auto& row : block.rows) EXPECT_NE(row.name.rfind("__TSR__", 0), 0U) << row.name;
  }
  EXPECT_EQ(blocks,
            (std::vector<std::string>{"transducer_block_1", "physical_block", "func1_DI_block"}));
}

// The table works out what several rows share (the write lock, a block's
// mode) once: each row still says what the variable asked alone says, at
// values where the deciders differ from row to row.
TEST(ParameterTable, EachRowsAccessIsTheVariablesOwn) {
  // Each language runs in its own session, because the reason texts depend on the language. Target
  // mode 16 and simulation enabled 1 move these deciders away from the starting values of 8 and 0
  // seen in the first test.
  for (const std::string language : {"en", "de"}) {
    SCOPED_TRACE(language);
    OpenSession s;
    s.set("func1_DI_target_mode", 16);
    s.set("func1_DI_simulation_enabled", 1);
    // Counting closed rows keeps the comparison from passing trivially on a table where everything
    // is writable; more than ten must be closed.
    size_t closed = 0;
    for (const auto& block : host::parameterTable(s.session, nullptr, language)) {
      for (const auto& row : block.rows) {
        // Each row is checked against a call for that variable alone. The check covers writable,
        // reason, shownReason and dependsOn, so values the table shares across rows cannot leak
        // from one row into another.
        const host::EffectiveAccess alone =
            effectiveAccess(s.session, s.item(row.name), false, language);
        EXPECT_EQ(row.access.writable, alone.writable) << row.name;
        EXPECT_EQ(row.access.reason, alone.reason) << row.name;
        EXPECT_EQ(row.access.shownReason, alone.shownReason) << row.name;
        EXPECT_EQ(row.access.dependsOn, alone.dependsOn) << row.name;
        if (!row.access.writable) ++closed;
      }
    }
    EXPECT_GT(closed, 10U);
  }
}

// Every row's slot and absolute index are where the device keeps that
// parameter: its record there has the row's relative index in the row's block.
TEST(ParameterTable, SlotAndIndexComeFromTheDevicesDirectory) {
  OpenSession s;
  pa::SimulatedDevice device;
  host::DeviceAccess access(s.session, device);
  std::map<std::pair<int, int>, pa::RecordInfo> records;
  for (const pa::RecordInfo& r : device.records()) records.emplace(std::pair{r.slot, r.index}, r);
  const std::map<std::string, pa::Block> blocks = {{"physical_block", pa::Block::Physical},
                                                   {"transducer_block_1", pa::Block::Transducer},
                                                   {"func1_DI_block", pa::Block::Function}};
  size_t rows = 0;
  for (const auto& block : host::parameterTable(s.session, nullptr, "en", &access)) {
    for (const auto& row : block.rows) {
      ASSERT_TRUE(row.slot && row.absoluteIndex) << row.name;
      const auto record = records.find({*row.slot, *row.absoluteIndex});
      ASSERT_NE(record, records.end()) << row.name;
      EXPECT_EQ(record->second.relativeIndex, row.relativeIndex) << row.name;
      EXPECT_EQ(record->second.block, blocks.at(block.block)) << row.name;
      ++rows;
    }
  }
  EXPECT_GT(rows, 100U);

  const auto json = nlohmann::json::parse(host::parameterTableJson(
      host::parameterTable(s.session, &s.item("Tab_s_HV_sensor_data"), "en", &access)));
  const auto& low = json[0]["parameters"][3];
  EXPECT_EQ(low["name"], "trans1_frequency_switch_low_hd");
  EXPECT_EQ(low["block"], "transducer_block_1");
  EXPECT_EQ(low["slot"], 0);
  EXPECT_EQ(low["index"], 80 + 28);

  // Offline nothing is known of the device: the relative index only, said so.
  const auto offline = host::parameterTable(s.session, &s.item("Tab_s_HV_sensor_data"), "en");
  EXPECT_FALSE(offline[0].rows[3].slot.has_value());
  EXPECT_TRUE(nlohmann::json::parse(host::parameterTableJson(offline))[0]["parameters"][3]["index"]
                  .is_null());
  EXPECT_NE(
      host::renderParameterTable(offline, false).find("offline: without the device's directory"),
      std::string::npos);
}

TEST(HostItems, CommunicationMenuHoldsTheBusAddressAndTheModulesDialogs) {
  OpenSession s;
  host::HostSettings settings;
  settings.busAddress = 7;
  const host::MenuNode menu = host::communicationMenu(s.session, settings, "en");
  ASSERT_EQ(menu.children.size(), 3U);
  EXPECT_EQ(menu.children[0].name, "__TSR__BusAddress");
  EXPECT_EQ(menu.children[0].shownValue, "7");
  EXPECT_EQ(menu.children[1].name, "OfflineDialog_Communication_Params");
  EXPECT_EQ(menu.children[2].name, "OfflineDialog_CommErrorHandling");
  const auto table = host::parameterTable(s.session, menu, "en");
  ASSERT_FALSE(table.empty());
  EXPECT_EQ(table[0].block, "host");
  EXPECT_EQ(table[0].rows[0].name, "__TSR__BusAddress");
  EXPECT_EQ(table[0].rows[0].allowed, "0..126");
}

TEST(HostItems, BusAddressOutsideItsRangeIsRefused) {
  EXPECT_EQ(host::busAddressFromText("0"), 0);
  EXPECT_EQ(host::busAddressFromText("126"), 126);
  for (const char* bad : {"127", "-1", "x", ""}) {
    EXPECT_THROW(host::busAddressFromText(bad), host::UsageError) << bad;
  }
  try {
    host::busAddressFromText("127");
  } catch (const host::UsageError& e) {
    EXPECT_STREQ(e.what(), "__TSR__BusAddress: 127 is outside 0..126");
  }
}

}  // namespace
}  // namespace commission_test

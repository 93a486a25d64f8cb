// Values as the device holds them: what the device reports is kept when its
// type holds it, even outside the enumeration or the ranges, NaN included,
// every text byte included; the project it is saved to loads again, and
// every view shows such a value marked.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host/core/action_methods.h"
#include "host/core/command_port.h"
#include "host/core/dpv1_pdu.h"
#include "host/core/edit_cycle.h"
#include "host/core/errors.h"
#include "host/core/local_device.h"
#include "host/core/method_dialogs.h"
#include "host/core/parameter_table.h"
#include "host/core/project_file.h"
#include "host/core/text.h"
#include "host/core/transfers.h"
#include "host/core/value_check.h"
#include "host/core/value_parse.h"
#include "tests/support/host_session.h"
#include "tests/support/identity_temp_dir.h"
#include "tests/support/shell_run.h"

namespace commission_test {
namespace {

// A session with a simulated device whose memory a test patches.
struct DeviceHost : OpenSession {
  host::LocalDevice device;
  host::DeviceAccess access{session, device.channel()};
  host::DeviceAccessPort port{access};
  host::ScriptedDialogs dialogs{{}, {}};
  host::MethodRunHost runHost{session, access, dialogs};
  host::ActionRunner actions{runHost};
  host::HostSettings settings;

  // The record at slot/index holds `bytes` (its length kept).
  void patch(int slot, int index, const std::vector<uint8_t>& bytes) {
    nlohmann::json memory = device.memory();
    for (nlohmann::json& record : memory["records"]) {
      if (record["slot"] != slot || record["index"] != index) continue;
      std::vector<uint8_t> held = host::pdu::fromHex(record["hex"].get<std::string>());
      for (size_t i = 0; i < held.size() && i < bytes.size(); ++i) held[i] = bytes[i];
      record["hex"] = host::pdu::hex(held, "");
    }
    device.restore(memory);
  }
};

bool sameHeld(const CDDCommonVariant& a, const CDDCommonVariant& b) {
  if (a.getType() == CDDCommonVariant::Double && b.getType() == CDDCommonVariant::Double &&
      std::isnan(a.getDouble()) && std::isnan(b.getDouble())) {
    return true;
  }
  return a.getType() == b.getType() && a == b;
}

// The project the data set is saved to loads into a fresh session with every
// value as it was, and the views over it work.
void expectProjectLoads(DeviceHost& from, const std::string& path) {
  host::saveProject(path, from.session.values(), from.settings);
  DeviceHost fresh;
  ASSERT_NO_THROW(host::loadProject(path, fresh.session));
  for (const auto& [name, value] : from.session.values().all()) {
    const CDDCommonVariant* loaded = fresh.session.values().find(name);
    ASSERT_NE(loaded, nullptr) << name;
    EXPECT_TRUE(sameHeld(*loaded, value)) << name;
  }
  EXPECT_NO_THROW(host::renderParameterTable(host::parameterTable(fresh.session, nullptr, "en")));
  EXPECT_NO_THROW(host::compareWithDevice(fresh.session, fresh.port, "en"));
}

TEST(DeviceValues, AValueOutsideTheEnumerationIsKeptMarkedAndSavedAndLoads) {
  identity_test::TempDir dir;
  DeviceHost host;
  host.patch(0, 104, {0x02});  // trans1_density_switch: no enumerator names 2
  const host::TransferResult upload = host::uploadFromDevice(host.session, host.actions, host.port);
  EXPECT_TRUE(upload.ok());
  EXPECT_EQ(host.session.values().get("trans1_density_switch")->getLong(), 2);
  EXPECT_EQ(host::notAllowedReason(host.session, "trans1_density_switch").value_or(""),
            "not in the enumeration");
  const std::string table =
      host::renderParameterTable(host::parameterTable(host.session, nullptr, "en"));
  EXPECT_NE(table.find("2 (not in the enumeration)"), std::string::npos) << table;
  EXPECT_NE(table.find("hold a value that is not allowed"), std::string::npos);
  expectProjectLoads(host, dir.file("p.json"));

  // Editing it needs an allowed value.
  host::EditEnvironment environment{host.session, host.settings, host.actions, nullptr, "en"};
  const auto refused =
      host::runEditCycle(environment, {host::editRequestFromText("trans1_density_switch=2")});
  ASSERT_EQ(refused.size(), 1U);
  EXPECT_NE(refused.back().refusal.find("2 is none of"), std::string::npos);
  const auto taken =
      host::runEditCycle(environment, {host::editRequestFromText("trans1_density_switch=1")});
  EXPECT_EQ(taken.back().refusal, "");
}

// Every record of the device, patched in turn with values no person could
// enter (out of enumerations and ranges, NaN, infinities, the bytes
// Windows-1252 leaves undefined): read through every read command and an
// upload, saved, and the project loads again with every value as it was.
TEST(DeviceValues, EveryRecordPatchedIsReadSavedAndLoadsAgain) {
  identity_test::TempDir dir;
  const std::vector<std::vector<uint8_t>> patterns = {
      std::vector<uint8_t>(64, 0xFF),                          // all bits, a NaN
      std::vector<uint8_t>(64, 0x02),                          // outside enumerations
      {0x7F, 0xC0, 0, 0, 0x7F, 0xC0, 0, 0, 0x7F, 0xC0, 0, 0},  // quiet NaNs
      {0xFF, 0x80, 0, 0, 0x7F, 0x80, 0, 0, 0xFF, 0x80, 0, 0},  // infinities
      {0x81, 0x8D, 0x8F, 0x90, 0x9D, 0x81, 0x8D, 0x8F, 0x90, 0x9D, 0x81, 0x8D, 0x8F, 0x90},
  };
  DeviceHost probe;
  const nlohmann::json factory = probe.device.memory();
  std::vector<const host::ItemEntry*> reads;
  for (const host::ItemEntry& item : probe.session.items()) {
    if (item.kindCode == DDKIND_COMMAND && item.name.rfind("read_", 0) == 0) reads.push_back(&item);
  }
  ASSERT_FALSE(reads.empty());
  size_t cases = 0;
  for (const nlohmann::json& record : factory["records"]) {
    for (const std::vector<uint8_t>& pattern : patterns) {
      SCOPED_TRACE("slot " + record["slot"].dump() + " index " + record["index"].dump() +
                   " pattern " + host::pdu::hex(pattern, ""));
      DeviceHost host;
      host.patch(record["slot"], record["index"], pattern);
      for (const host::ItemEntry* command : reads) host.access.execute(*command);
      host::uploadFromDevice(host.session, host.actions, host.port);
      expectProjectLoads(host, dir.file("p.json"));
      ++cases;
      if (HasFatalFailure()) return;
    }
  }
  EXPECT_GT(cases, 100U);
}

// The five bytes Windows-1252 leaves undefined come back as they were.
TEST(DeviceValues, EveryTextByteSurvivesTheWayToUtf8AndBack) {
  for (int byte = 1; byte < 256; ++byte) {
    const std::string one(1, static_cast<char>(byte));
    EXPECT_EQ(host::utf8ToWindows1252(host::cp1252ToUtf8(one)), one) << byte;
  }
  EXPECT_EQ(host::cp1252ToUtf8("\x81\x9D"), "\xC2\x81\xC2\x9D");
}

// --set stands for what a device holds: the module's conditions can be tried
// at values no enumerator names, and only what the type cannot hold is bad.
TEST(DeviceValuesCli, SetTakesWhatTheTypeHoldsAndShowsItMarked) {
  const struct {
    std::string arguments;
    int status;
    const char* shows;
  } runs[] = {
      {"--json valid func1_DI_fsafe_value trans1_frequency_switch_low_ld "
       "--set trans1_density_switch=2",
       0, "\"valid\": false"},
      {"valid trans1_blk_class --set trans1_blk_parent_class=5", 0, "trans1_blk_class"},
      {"valid trans1_DI_status_limit method_set_status_limit_func1_DI "
       "--set trans1_DI_status_quality=48",
       0, "trans1_DI_status_limit"},
      {"show trans1_density_switch --set trans1_density_switch=2", 0,
       "value: 2 (not in the enumeration)"},
      {"--json show trans1_density_switch --set trans1_density_switch=2", 0,
       "\"not_allowed\": \"not in the enumeration\""},
      {"valid trans1_density_switch --set trans1_density_switch=256", 2,
       "ddhost: trans1_density_switch: 256 does not fit the type (0..255)"},
      {"valid phys_tag_desc --set phys_tag_desc=" + std::string(33, 'x'), 2,
       "at most 32 are allowed"},
      // The module's default 136 in a signed byte is the byte 0x88: -120.
      {"show _TSRGSD_SIFlag", 0, "-120 (the module gives 136)"},
      {"show _TSRGSD_SIFlag --set _TSRGSD_SIFlag=136", 0, "value: -120"},
  };
  for (const auto& run : runs) {
    const shell_run::Result r = shell_run::ddhost(run.arguments, {.merged = true});
    EXPECT_EQ(r.status, run.status) << run.arguments << "\n" << r.out;
    EXPECT_NE(r.out.find(run.shows), std::string::npos) << run.arguments << "\n" << r.out;
  }
  const shell_run::Result both = shell_run::ddhost(
      "--json valid func1_DI_fsafe_value trans1_frequency_switch_low_ld "
      "--set trans1_density_switch=2");
  const nlohmann::json answer = nlohmann::json::parse(both.out);
  for (const nlohmann::json& item : answer) EXPECT_EQ(item.value("valid", true), false) << item;
}

// A device reporting a value outside the enumeration: the upload keeps it,
// and every later command loads the project.
TEST(DeviceValuesCli, AnUploadedValueOutsideTheEnumerationLeavesAProjectThatLoads) {
  identity_test::TempDir dir;
  identity_test::writeFile(dir.file("d.json"),
                           "{\"format\": \"ddhost-device\", \"version\": 1, \"level\": "
                           "\"covered\", \"records\": [{\"slot\": 0, \"index\": 104, "
                           "\"hex\": \"02\"}]}");
  const std::string on =
      "--project " + dir.file("p.json") + " --device-file " + dir.file("d.json") + " ";
  const struct {
    std::string arguments;
    int status;
    const char* shows;
  } steps[] = {
      {on + "upload", 0, ""},
      {on + "params --offline", 0, "2 (not in the enumeration)"},
      {on + "--json params --offline", 0, "\"not_allowed\": \"not in the enumeration\""},
      {on + "read read_trans1_density_switch", 0, "trans1_density_switch = 2 (not in the"},
      {on + "compare", 0, "0 of"},
      {on + "edit --offline trans1_density_switch=2", 2, "2 is none of"},
      {on + "upload", 0, ""},
      {on + "edit --offline trans1_density_switch=1", 0, "trans1_density_switch: 2 -> 1"},
  };
  for (const auto& step : steps) {
    const shell_run::Result r = shell_run::ddhost(step.arguments, {.merged = true});
    EXPECT_EQ(r.status, step.status) << step.arguments << "\n" << r.out;
    EXPECT_NE(r.out.find(step.shows), std::string::npos) << step.arguments << "\n" << r.out;
  }
}

}  // namespace
}  // namespace commission_test

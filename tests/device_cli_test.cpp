// ddhost read, write and device as a commissioning engineer scripts them:
// one device file across commands, the lock refusing a write, the
// CommError_* settings deciding exit status and reports, and the device
// unchanged by every refused write.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "host/core/device_access.h"
#include "host/core/dpv1_pdu.h"
#include "host/core/local_device.h"
#include "tests/support/identity_temp_dir.h"
#include "tests/support/shell_run.h"

namespace {

using nlohmann::json;

using Ran = shell_run::Result;

Ran ddhost(const std::string& arguments) {
  return shell_run::ddhost(arguments);
}

// Each test gets its own device file. SetUp deletes any left over, then writes write locking 0
// through the CLI, which creates the file with the device locked. Every test therefore starts
// locked.
class DeviceCli : public ::testing::Test {
 protected:
  void SetUp() override {
    std::remove(file.c_str());
    const Ran lock = ddhost(device + "write write_phys_write_locking --set phys_write_locking=0");
    ASSERT_EQ(lock.status, 0) << lock.err;
  }
  void TearDown() override { std::remove(file.c_str()); }
  // Only the file's "records" array is compared, so the level can differ while still counting as
  // unchanged.
  json records() { return json::parse(identity_test::readFile(file))["records"]; }

  // The file name is built from the test's name, so tests share no device state. `file` is
  // declared before `device` and so is built first.
  const std::string file = ::testing::TempDir() + "device_cli_device_" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                           ".json";
  const std::string device = "--device-file " + file + " ";
};

TEST_F(DeviceCli, LockedDeviceRefusesTheTagWithOneReport) {
  const json before = records();
  const Ran refused = ddhost(device + "--json write write_phys_tag_desc --set phys_tag_desc=LS-7");
  EXPECT_EQ(refused.status, 1);
  // The response DF 80 B6 00 is a write error with access denied. Index 18 is the physical block's
  // start 16 plus TAG_DESC's relative 2.
  EXPECT_EQ(refused.err, "ddhost: write_phys_tag_desc: access denied (0xB6)\n");
  const json outcome = json::parse(refused.out)[0];
  EXPECT_EQ(outcome["response"], "DF80B600");
  EXPECT_EQ(outcome["error"],
            (json{{"code1", 0xB6}, {"code2", 0}, {"text", "access denied (0xB6)"}}));
  EXPECT_EQ(outcome["slot"], 0);
  EXPECT_EQ(outcome["index"], 18);
  EXPECT_TRUE(outcome["values"].empty());
  EXPECT_EQ(records(), before);

  // Ignored: done as far as the host goes, nothing written; reported only
  // when the settings ask to show ignored errors.
  const Ran quiet = ddhost(device +
                           "write phys_tag_desc --set CommError_00B6_00B6=0 "
                           "--set CommError_ShowIgnoredErrors=0");
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "");
  const Ran shown = ddhost(device +
                           "write phys_tag_desc --set CommError_00B6_00B6=0 "
                           "--set CommError_ShowIgnoredErrors=1");
  EXPECT_EQ(shown.status, 0);
  EXPECT_NE(shown.err.find("access denied (0xB6)"), std::string::npos);
  EXPECT_EQ(records(), before);

  const Ran read = ddhost(device + "--json read phys_tag_desc");
  EXPECT_EQ(read.status, 0);
  EXPECT_EQ(json::parse(read.out)[0]["values"]["phys_tag_desc"], (json{{"string", ""}}));
}

TEST_F(DeviceCli, FactoryResetOnALockedDeviceAborts) {
  const Ran run = ddhost(device + "--json run method_phys_factory_reset_params");
  EXPECT_EQ(run.status, 1);
  const json result = json::parse(run.out);
  // The method stops at its first refused write with result -2 and exit 1, reporting that single
  // write.
  EXPECT_EQ(result["result"], -2);
  EXPECT_EQ(result["reports"], json::array({"write_phys_factory_reset: access denied (0xB6)"}));
}

TEST_F(DeviceCli, OpenedLockLetsTheWriteThroughAndTheDeviceKeepsIt) {
  ASSERT_EQ(ddhost(device + "write write_phys_write_locking --set phys_write_locking=5672").status,
            0);
  const Ran written = ddhost(device + "write phys_tag_desc --set phys_tag_desc=LS-7");
  EXPECT_EQ(written.status, 0) << written.err;
  EXPECT_NE(written.out.find("slot 0  index 18"), std::string::npos) << written.out;
  // The reply 5F 00 12 20 is a write at slot 0, index 18 (0x12), with 32 bytes (0x20). The
  // accepted static write then shows as ST_REV 1.
  EXPECT_NE(written.out.find("response  5F 00 12 20"), std::string::npos) << written.out;
  const Ran read = ddhost(device + "--json read read_phys_tag_desc read_phys_st_rev");
  const json outcomes = json::parse(read.out);
  EXPECT_EQ(outcomes[0]["values"]["phys_tag_desc"], (json{{"string", "LS-7"}}));
  EXPECT_EQ(outcomes[1]["values"]["phys_st_rev"], (json{{"int", 1}}));
}

TEST_F(DeviceCli, LevelSwitchesTheProcessValue) {
  EXPECT_EQ(ddhost(device + "device --level covered").status, 0);
  const json pv = json::parse(ddhost(device + "--json read read_pv_d").out)[0];
  // The reply 5E 00 5C 02 01 80 is a read at index 92 (transducer start 80 plus PV_D's 12), with 2
  // bytes: value 1 and status 0x80. The quality is the upper six status bits, 0x80 >> 2 = 32.
  EXPECT_EQ(pv["response"], "5E005C020180");
  EXPECT_EQ(pv["values"]["trans1_DI_value"], (json{{"int", 1}}));
  EXPECT_EQ(pv["values"]["trans1_DI_status_quality"], (json{{"int", 32}}));

  const json listing = json::parse(ddhost(device + "--json device").out);
  EXPECT_EQ(listing["level"], "covered");
  EXPECT_EQ(listing["directory"][1], (json{{"block", "transducer"},
                                           {"number", 1},
                                           {"slot", 0},
                                           {"startIndex", 80},
                                           {"parameters", 40}}));
  bool seen = false;
  for (const json& record : listing["records"]) {
    // Index 24 is start 16 plus SOFTWARE_REVISION's relative 8. The listing decodes the whole
    // string, and the entry named _001 reads the character '1' of "V1.3".
    if (record["slot"] != 0 || record["index"] != 24) continue;
    seen = true;
    EXPECT_EQ(record["values"]["phys_software_rev"], (json{{"string", "V1.3"}}));
    EXPECT_EQ(record["values"]["phys_software_rev_001"], (json{{"int", '1'}}));
  }
  EXPECT_TRUE(seen);
}

TEST_F(DeviceCli, BadInputIsRefusedBeforeAnythingIsSent) {
  const json before = records();
  const char* cases[] = {
      "read write_phys_tag_desc",  // a write command
      "write read_phys_tag_desc",
      "write phys_software_rev",  // no write command
      "read Page_reset",          // a menu
      "read no_such_item",
      "write phys_alert_key --set phys_alert_key=300",  // does not fit a byte
  };
  // Usage errors exit 2 with a "ddhost: " prefix, and the device file stays as it was.
  for (const char* arguments : cases) {
    const Ran run = ddhost(device + arguments);
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_EQ(run.err.rfind("ddhost: ", 0), 0u) << arguments << run.err;
  }
  // "wet" is no level, so loading fails with exit 2, and the error names the file.
  std::ofstream(file)
      << R"({"format": "ddhost-device", "version": 1, "level": "wet", "records": []})";
  const Ran bad = ddhost(device + "device");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find(file), std::string::npos) << bad.err;
  std::ofstream(file) << "{";
  EXPECT_EQ(ddhost(device + "read phys_tag_desc").status, 2);
  // A file that does not parse is left exactly as found, not replaced by a new device.
  EXPECT_EQ(identity_test::readFile(file), "{");
}

// The device's own checks, seen through the host's path and as raw PDUs:
// each refused write leaves the memory as it was.
TEST(DeviceRefusals, RefusedWritesChangeNothing) {
  host::LocalDevice device;
  const auto memory = device.memory();
  const struct {
    dpv1::Pdu request;
    dpv1::Pdu response;
  } cases[] = {
      {{0x5F, 0, 18, 3, 'a', 'b', 'c'}, {0xDF, 0x80, 0xB1, 0}},  // TAG_DESC is 32 bytes
      {{0x5F, 0, 50, 2, 0, 1}, {0xDF, 0x80, 0xB0, 0}},           // PB 34 does not exist
      {{0x5E, 0, 200, 240}, {0xDE, 0x80, 0xB0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(device.channel().transact(c.request), c.response) << host::pdu::hex(c.request);
  }
  EXPECT_EQ(device.memory(), memory);

  // 2000 Hz through the host, with the lock opened for the switching points.
  host::Trace trace;
  host::Session session(DD_MODULE_PATH, trace);
  session.open();
  host::DeviceAccess access(session, device.channel());
  // 47250 is the code that opens the switching points, so the next refusal comes from the range
  // check.
  session.values().set("phys_write_locking", CDDCommonVariant(47250));
  ASSERT_FALSE(access.execute(*session.find("write_phys_write_locking")).error);
  const auto unlocked = device.memory();
  session.values().set("trans1_frequency_switch_low_ld", CDDCommonVariant(2000));
  const host::CommandOutcome outcome =
      access.execute(*session.find("write_trans1_frequency_switch_low_ld"));
  ASSERT_TRUE(outcome.failed());
  EXPECT_EQ(outcome.response, (dpv1::Pdu{0xDF, 0x80, 0xB7, 0}));
  // Index 106 (0x6A) is transducer start 80 plus relative 26, and 2000 is 0x07D0. The device
  // allows at most 1500 Hz, so it answers B7, the range error.
  EXPECT_EQ(outcome.request, (dpv1::Pdu{0x5F, 0, 106, 2, 0x07, 0xD0}));
  // Compared with the memory after unlocking, so only the refused write is checked.
  EXPECT_EQ(device.memory(), unlocked);
}

}  // namespace

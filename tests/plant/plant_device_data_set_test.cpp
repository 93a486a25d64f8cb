// A plant device's data set in place of a project file: the edit cycle's
// commands load and save it through the same host core, and two sessions
// changing one parameter do not overwrite each other.
#include "host/core/plant/plant_device_data_set.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "host/core/plant/plant_data_set.h"
#include "tests/plant/postgres_server.h"
#include "tests/support/host_session.h"
#include "tests/support/identity_temp_dir.h"
#include "tests/support/shell_run.h"

namespace plant_test {
namespace {

using host::plant::Engine;
using host::plant::ParameterConflict;
using host::plant::PlantDeviceDataSet;
using host::plant::PlantStore;
using nlohmann::json;

class PlantDeviceDataSetTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    where_ = GetParam() == Engine::Sqlite ? folder_.file("plant.db")
                                          : PostgresServer::shared().freshDatabaseUrl();
  }

  shell_run::Result ddhost(const std::string& arguments) {
    return shell_run::ddhost("--plant " + shell_run::shellWord(where_) + " " + arguments,
                             {.directory = folder_.path().string()});
  }

  identity_test::TempDir folder_;
  std::string where_;
};

TEST_P(PlantDeviceDataSetTest, TwoSessionsChangingOneParameterDoNotOverwriteEachOther) {
  commission_test::OpenSession defaults;
  PlantStore::open(where_, "setup")
      ->addDevice({"LS-101", "1", 5, "1.3"}, host::plant::dataSetOf(defaults.session.values()),
                  "plant add");
  commission_test::OpenSession aliceSession;
  commission_test::OpenSession bobSession;
  PlantDeviceDataSet alice(PlantStore::open(where_, "alice"), "LS-101");
  PlantDeviceDataSet bob(PlantStore::open(where_, "bob"), "LS-101");
  EXPECT_EQ(alice.load(aliceSession.session).busAddress, 5);
  bob.load(bobSession.session);

  aliceSession.session.setFromText("phys_tag_desc", "TANK-07");
  alice.save(aliceSession.session.values(), {}, "edit");
  bobSession.session.setFromText("trans1_time_delay_cover", "5");
  bobSession.session.setFromText("phys_tag_desc", "TANK-99");
  try {
    bob.save(bobSession.session.values(), {}, "edit");
    FAIL() << "bob's value overwrote alice's";
  } catch (const ParameterConflict& e) {
    EXPECT_EQ(e.theirValue(), R"({"string":"TANK-07"})");
  }
  // A fresh load sees alice's value and none of bob's refused change.
  commission_test::OpenSession check;
  PlantDeviceDataSet(PlantStore::open(where_, "carol"), "LS-101").load(check.session);
  EXPECT_EQ(check.session.values().get("phys_tag_desc")->getString().bytes(), "TANK-07");
  EXPECT_EQ(check.session.values().get("trans1_time_delay_cover")->getDouble(), 0.5);
}

TEST_P(PlantDeviceDataSetTest, CommandsWorkOnAPlantDeviceInPlaceOfAProjectFile) {
  ASSERT_EQ(ddhost("plant add LS-101 --segment 1 --address 5").status, 0);
  ASSERT_EQ(ddhost("plant add LS-102 --segment 1 --address 6").status, 0);
  const shell_run::Result edited =
      ddhost("--tag LS-101 --user alice edit --offline phys_tag_desc=TANK-07");
  ASSERT_EQ(edited.status, 0) << edited.err;
  // A parameter set moves from one plant device to another.
  ASSERT_EQ(ddhost("--tag LS-101 export set.json").status, 0);
  EXPECT_EQ(
      json::parse(identity_test::readFile(folder_.file("set.json")))["parameters"]["phys_tag_desc"],
      json({{"string", "TANK-07"}}));
  const shell_run::Result imported = ddhost("--tag LS-102 --user bob import set.json");
  ASSERT_EQ(imported.status, 0) << imported.err;

  const json rows = json::parse(ddhost("--json plant history --since 2000-01-01").out);
  std::vector<std::string> changes;
  for (const json& row : rows) {
    if (row["source"] != "plant add") {
      changes.push_back(row["user"].get<std::string>() + " " + row["tag"].get<std::string>() + " " +
                        row["source"].get<std::string>() + " " +
                        row["parameter"].get<std::string>() + " " + row["old"].dump() + " -> " +
                        row["new"].dump());
    }
  }
  EXPECT_EQ(changes,
            (std::vector<std::string>{
                R"(alice LS-101 edit phys_tag_desc {"string":""} -> {"string":"TANK-07"})",
                R"(bob LS-102 import phys_tag_desc {"string":""} -> {"string":"TANK-07"})"}));

  const struct {
    std::string arguments;
    std::string error;
  } refusals[] = {
      {"--tag LS-999 show phys_tag_desc", "ddhost: no device 'LS-999' in the plant\n"},
      {"show phys_tag_desc", "ddhost: --plant DB with show needs --tag TAG\n"},
      {"--tag LS-999 serve", "ddhost: no device 'LS-999' in the plant\n"},
      {"--tag LS-101 --project p.json show phys_tag_desc",
       "ddhost: --plant and --project name two data sets; give one\n"},
  };
  for (const auto& refusal : refusals) {
    const shell_run::Result result = ddhost(refusal.arguments);
    EXPECT_EQ(result.status, 2) << refusal.arguments;
    EXPECT_EQ(result.err, refusal.error) << refusal.arguments;
  }
}

json listed(const std::string& listJson, const std::string& tag) {
  for (const json& device : json::parse(listJson)) {
    if (device["tag"] == tag) return device;
  }
  return nullptr;
}

// The edited marks live with the data set: an offline edit outside the
// download list reaches the device with the next download, which clears
// the marks and records each write with its command and the device's answer.
TEST_P(PlantDeviceDataSetTest, EditedMarksSurviveUntilADownloadWritesThem) {
  ASSERT_EQ(ddhost("plant add LS-101 --segment 1 --address 5").status, 0);
  const std::string device = "--tag LS-101 --device-file d.json ";
  ASSERT_EQ(ddhost(device + "upload").status, 0);
  json state = listed(ddhost("--json plant list").out, "LS-101");
  EXPECT_EQ(state["state"], "in sync");
  EXPECT_TRUE(state["lastUpload"].is_string());
  EXPECT_TRUE(state["lastDownload"].is_null());

  const shell_run::Result edited = ddhost(device +
                                          "--user alice edit --offline "
                                          "phys_write_locking=41613 "
                                          "trans1_frequency_switch_low_hd=700 "
                                          "phys_write_locking=5672");
  ASSERT_EQ(edited.status, 0) << edited.err;
  EXPECT_EQ(listed(ddhost("--json plant list").out, "LS-101")["state"], "edited offline");
  // Marked, so compare shows it and the download writes it: at the device's
  // lock the device does not take it, and the mark stays.
  const shell_run::Result refused = ddhost(device + "--json download");
  EXPECT_EQ(refused.status, 1) << refused.out << refused.err;
  EXPECT_NE(refused.out.find("trans1_frequency_switch_low_hd"), std::string::npos) << refused.out;
  EXPECT_EQ(listed(ddhost("--json plant list").out, "LS-101")["state"], "locked");

  ASSERT_EQ(ddhost(device + "edit --offline phys_write_locking=41613").status, 0);
  const shell_run::Result download = ddhost(device + "--user bob download");
  EXPECT_EQ(download.status, 0) << download.out << download.err;
  EXPECT_NE(download.out.find("  trans1_frequency_switch_low_hd = 700\n"), std::string::npos)
      << download.out;
  state = listed(ddhost("--json plant list").out, "LS-101");
  EXPECT_EQ(state["state"], "in sync");
  EXPECT_TRUE(state["lastDownload"].is_string());
  // Written: the marks are gone, compare finds nothing and the next download
  // writes only the list.
  EXPECT_EQ(ddhost(device + "compare").status, 0);
  const shell_run::Result again = ddhost(device + "download");
  EXPECT_EQ(again.out.find("edited in the data set"), std::string::npos) << again.out;
  // Someone changes the device behind the plant's back: compare finds it.
  ASSERT_EQ(shell_run::ddhost("--device-file d.json write write_phys_tag_desc "
                              "--set phys_tag_desc=ELSEWHERE",
                              {.directory = folder_.path().string()})
                .status,
            0);
  EXPECT_EQ(ddhost(device + "compare").status, 1);
  EXPECT_EQ(listed(ddhost("--json plant list").out, "LS-101")["state"], "differs");

  // bob's download on record: the value sent, the command, the answer.
  bool found = false;
  for (const json& row : json::parse(ddhost("--json plant history LS-101").out)) {
    if (row["user"] != "bob" || row["parameter"] != "trans1_frequency_switch_low_hd") continue;
    found = true;
    EXPECT_EQ(row["source"], "download");
    EXPECT_EQ(row["new"], json({{"int", 700}}));
    EXPECT_EQ(row["command"], "write_trans1_frequency_switch_low_hd");
    EXPECT_EQ(row["answer"], "ok");
  }
  EXPECT_TRUE(found) << ddhost("plant history LS-101").out;
  const std::string csv = ddhost("plant history LS-101 --csv").out;
  EXPECT_NE(csv.find(R"("download","write_trans1_frequency_switch_low_hd","ok")"),
            std::string::npos)
      << csv;
}

// The device's bus address in the plant is its plant address: an edit of it
// on the data set is refused in one line, not dropped unseen.
TEST_P(PlantDeviceDataSetTest, TheBusAddressIsThePlantsAndItsEditIsRefused) {
  ASSERT_EQ(ddhost("plant add LS-101 --segment 1 --address 5").status, 0);
  for (const char* how : {"edit --offline", "--device-file d.json edit"}) {
    const shell_run::Result edit =
        ddhost(std::string("--tag LS-101 ") + how + " __TSR__BusAddress=7");
    EXPECT_EQ(edit.status, 2) << how;
    EXPECT_EQ(edit.err,
              "ddhost: __TSR__BusAddress: the bus address of LS-101 is its address in the plant "
              "(5 on segment 1); it is not changed on the device's data set\n")
        << how;
  }
  const json info = json::parse(ddhost("--tag LS-101 --json info").out);
  EXPECT_EQ(info["hostItems"]["__TSR__BusAddress"]["value"]["int"], 5) << info["hostItems"];
  EXPECT_EQ(listed(ddhost("--json plant list").out, "LS-101")["address"], 5);
}

INSTANTIATE_TEST_SUITE_P(Engines, PlantDeviceDataSetTest,
                         ::testing::Values(Engine::Sqlite, Engine::Postgres), [](const auto& info) {
                           return info.param == Engine::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
}  // namespace plant_test

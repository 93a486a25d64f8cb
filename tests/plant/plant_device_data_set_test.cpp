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
      {"--tag LS-101 serve", "ddhost: serve does not work on a plant device yet\n"},
      {"--tag LS-101 --project p.json show phys_tag_desc",
       "ddhost: --plant and --project name two data sets; give one\n"},
  };
  for (const auto& refusal : refusals) {
    const shell_run::Result result = ddhost(refusal.arguments);
    EXPECT_EQ(result.status, 2) << refusal.arguments;
    EXPECT_EQ(result.err, refusal.error) << refusal.arguments;
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, PlantDeviceDataSetTest,
                         ::testing::Values(Engine::Sqlite, Engine::Postgres), [](const auto& info) {
                           return info.param == Engine::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
}  // namespace plant_test

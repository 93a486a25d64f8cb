// A plant as a commissioning team runs it, end to end through ddhost on
// each engine: 3 segments of 20 devices added from the command line,
// uploaded, edited offline and on the device, downloaded and compared, and
// then every change on record with its old and new value, user and source.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "host/core/plant/sql_connection.h"
#include "tests/plant/postgres_server.h"
#include "tests/support/identity_temp_dir.h"
#include "tests/support/shell_run.h"

namespace plant_test {
namespace {

using host::plant::Engine;
using nlohmann::json;

constexpr int kSegments = 3;
constexpr int kDevicesPerSegment = 20;

std::string tagOf(int segment, int address) {
  return "LS-" + std::to_string(segment) + (address < 10 ? "0" : "") + std::to_string(address);
}

class PlantAcceptanceTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    where_ =
        GetParam() == Engine::Sqlite ? "plant.db" : PostgresServer::shared().freshDatabaseUrl();
  }
  shell_run::Result plant(const std::string& user, const std::string& arguments) {
    return shell_run::ddhost(
        "--plant " + shell_run::shellWord(where_) + " --bus bus --user " + user + " " + arguments,
        {.directory = folder_.path().string()});
  }
  json plantJson(const std::string& arguments) {
    const shell_run::Result run = plant("reader", "--json " + arguments);
    EXPECT_EQ(run.status, 0) << arguments << ": " << run.err;
    return json::parse(run.out, nullptr, false);
  }
  // The device's data set as `export` writes it: name -> one-key value.
  json exported(const std::string& tag) {
    const shell_run::Result run = plant("reader", "--tag " + tag + " export " + tag + ".json");
    EXPECT_EQ(run.status, 0) << tag << ": " << run.err;
    return json::parse(identity_test::readFile(folder_.file(tag + ".json")))["parameters"];
  }

  identity_test::TempDir folder_;
  std::string where_;
};

// Who does what in the run below: each command's source signed by its user.
const std::map<std::string, std::set<std::string>> kUsersOfSource = {
    {"plant add", {"alice"}},
    {"upload", {"bob"}},
    {"edit", {"carol", "dave"}},
    {"download", {"erin"}},
};

TEST_P(PlantAcceptanceTest, APlantOfThreeSegmentsRunsFromTheCommandLineWithEveryChangeOnRecord) {
  for (int segment = 1; segment <= kSegments; ++segment) {
    for (int address = 1; address <= kDevicesPerSegment; ++address) {
      const shell_run::Result added =
          plant("alice", "plant add " + tagOf(segment, address) + " --segment " +
                             std::to_string(segment) + " --address " + std::to_string(address));
      ASSERT_EQ(added.status, 0) << added.err;
    }
  }
  const shell_run::Result upload = plant("bob", "--json plant upload --all");
  ASSERT_EQ(upload.status, 0) << upload.err;
  const json uploaded = json::parse(upload.out);
  ASSERT_EQ(uploaded["done"], kSegments * kDevicesPerSegment);
  ASSERT_EQ(uploaded["failed"], 0);

  // Offline edits on two devices of each segment, an edit to the device on
  // a third.
  struct Edit {
    std::string tag, user, arguments;
    std::map<std::string, json> values;  // what each parameter must hold after
  };
  std::vector<Edit> edits;
  for (int segment = 1; segment <= kSegments; ++segment) {
    for (const int address : {2, 17}) {
      const std::string tag = tagOf(segment, address);
      edits.push_back({tag,
                       "carol",
                       "edit --offline phys_tag_desc=TANK-" + tag + " trans1_time_delay_cover=2.5",
                       {{"phys_tag_desc", {{"string", "TANK-" + tag}}},
                        {"trans1_time_delay_cover", {{"double", 2.5}}}}});
    }
    edits.push_back({tagOf(segment, 9),
                     "dave",
                     "edit trans1_alert_key=" + std::to_string(40 + segment),
                     {{"trans1_alert_key", {{"int", 40 + segment}}}}});
  }
  for (const Edit& edit : edits) {
    const shell_run::Result run = plant(edit.user, "--tag " + edit.tag + " " + edit.arguments);
    ASSERT_EQ(run.status, 0) << edit.tag << ": " << run.err;
  }

  const shell_run::Result download = plant("erin", "plant download --all");
  ASSERT_EQ(download.status, 0) << download.out << download.err;
  const json compared = plantJson("plant compare --all");
  EXPECT_EQ(compared["failed"], 0) << compared.dump(1);
  for (const json& device : compared["devices"]) {
    EXPECT_EQ(device["summary"], "in sync") << device.dump();
  }
  const json listed = plantJson("plant list");
  ASSERT_EQ(listed.size(), static_cast<size_t>(kSegments * kDevicesPerSegment));
  for (const json& device : listed) {
    EXPECT_EQ(device["state"], "in sync") << device.dump();
    EXPECT_TRUE(device["lastUpload"].is_string() && device["lastDownload"].is_string())
        << device.dump();
  }
  // The field holds the edits (compare found it so; one device read itself).
  const shell_run::Result field =
      shell_run::ddhost("--device-file bus/2/17.json read read_phys_tag_desc",
                        {.directory = folder_.path().string()});
  EXPECT_NE(field.out.find("TANK-LS-217"), std::string::npos) << field.out << field.err;

  // Every device's history, replayed from `plant add` on, ends at its data
  // set: each change's old value is the one before it, each device write
  // carries the device's answer, and each row is signed by whoever ran it.
  std::map<std::string, const Edit*> editOf;
  for (const Edit& edit : edits) editOf[edit.tag] = &edit;
  for (const json& device : listed) {
    const std::string tag = device["tag"];
    const json rows = plantJson("plant history " + tag);
    std::map<std::string, json> held;
    std::map<std::string, int> rowsOfSource;
    std::map<std::string, std::set<std::string>> changedBy;  // parameter -> sources
    for (const json& row : rows) {
      const std::string source = row["source"];
      ++rowsOfSource[source];
      ASSERT_EQ(kUsersOfSource.count(source), 1u) << tag << ": " << row.dump();
      EXPECT_EQ(kUsersOfSource.at(source).count(row["user"]), 1u) << tag << ": " << row.dump();
      ASSERT_TRUE(row["parameter"].is_string()) << tag << ": " << row.dump();
      const std::string name = row["parameter"];
      if (row["command"].is_string()) {
        EXPECT_EQ(row["answer"], "ok") << tag << ": " << row.dump();
      }
      if (source == "plant add") {
        EXPECT_TRUE(row["old"].is_null()) << tag << ": " << row.dump();
      } else if (row["old"].is_null()) {
        // A device write of the value the data set holds.
        EXPECT_TRUE(row["command"].is_string()) << tag << ": " << row.dump();
        EXPECT_EQ(row["new"], held[name]) << tag << ": " << row.dump();
      } else {
        EXPECT_EQ(row["old"], held[name]) << tag << ": " << row.dump();
        EXPECT_NE(row["old"], row["new"]) << tag << ": " << row.dump();
        changedBy[name].insert(source);
      }
      held[name] = row["new"];
    }
    EXPECT_GT(rowsOfSource["plant add"], 100) << tag;
    EXPECT_GT(rowsOfSource["upload"], 0) << tag << ": the factory device differs from the defaults";
    EXPECT_GT(rowsOfSource["download"], 0) << tag;
    const json values = exported(tag);
    for (const auto& [name, value] : values.items()) {
      ASSERT_EQ(held.count(name), 1u) << tag << " " << name;
      EXPECT_EQ(held[name], value) << tag << " " << name;
    }
    const auto edit = editOf.find(tag);
    for (const auto& [name, value] :
         edit == editOf.end() ? std::map<std::string, json>() : edit->second->values) {
      EXPECT_EQ(values[name], value) << tag << " " << name;
      EXPECT_EQ(changedBy[name], std::set<std::string>{"edit"}) << tag << " " << name;
    }
    EXPECT_EQ(rowsOfSource["edit"],
              edit == editOf.end() ? 0 : static_cast<int>(edit->second->values.size()))
        << tag;
  }
  // The online edit wrote the device and says so on its row.
  const json online = plantJson("plant history " + tagOf(1, 9));
  bool written = false;
  for (const json& row : online) {
    written |= row["source"] == "edit" && row["user"] == "dave" && row["command"].is_string() &&
               row["answer"] == "ok" && row["new"] == json({{"int", 41}});
  }
  EXPECT_TRUE(written) << online.dump(1);
}

INSTANTIATE_TEST_SUITE_P(Engines, PlantAcceptanceTest,
                         ::testing::Values(Engine::Sqlite, Engine::Postgres), [](const auto& info) {
                           return info.param == Engine::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
}  // namespace plant_test

// The plant store, one table of cases run on both engines: a SQLite file and
// a real PostgreSQL server of the tests' own (postgres_server.h).
#include "host/core/plant/plant_store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "host/core/plant/plant_sql.h"
#include "tests/plant/postgres_server.h"
#include "tests/support/identity_temp_dir.h"

namespace plant_test {
namespace {

using host::UsageError;
using host::plant::Engine;
using host::plant::ParameterChange;
using host::plant::ParameterConflict;
using host::plant::PlantDevice;
using host::plant::PlantStore;
using host::plant::SqlError;
using host::plant::StoredParameter;

using DataSet = std::vector<std::pair<std::string, std::string>>;

const DataSet kDataSet = {{"phys_tag_desc", R"({"string":""})"},
                          {"trans1_time_delay_cover", "0.5"},
                          {"func1_DI_target_mode", R"({"int":8})"}};

class PlantStoreTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    where_ = GetParam() == Engine::Sqlite ? folder_.file("plant.db")
                                          : PostgresServer::shared().freshDatabaseUrl();
  }

  std::unique_ptr<PlantStore> open(const std::string& user = "alice") {
    return PlantStore::open(where_, user);
  }

  static std::vector<PlantDevice> devices(PlantStore& store,
                                          const std::optional<std::string>& segment = {}) {
    std::vector<PlantDevice> found;
    store.listDevices(segment, [&found](const PlantDevice& device) { found.push_back(device); });
    return found;
  }

  static std::vector<host::plant::HistoryRow> history(PlantStore& store,
                                                      const std::optional<std::string>& tag = {}) {
    std::vector<host::plant::HistoryRow> rows;
    store.history(tag, std::nullopt, [&rows](const auto& row) { rows.push_back(row); });
    return rows;
  }

  static std::map<std::string, StoredParameter> dataSet(PlantStore& store, const std::string& tag) {
    std::map<std::string, StoredParameter> read;
    store.readDataSet(tag, [&read](const StoredParameter& p) { read[p.name] = p; });
    return read;
  }

  // A change of one parameter from what `store` reads now.
  static ParameterChange changeOf(PlantStore& store, const std::string& tag,
                                  const std::string& name, const std::string& value) {
    const StoredParameter read = dataSet(store, tag).at(name);
    return {name, read.value, read.rowVersion, value, std::nullopt, std::nullopt};
  }

  identity_test::TempDir folder_;
  std::string where_;
};

TEST_P(PlantStoreTest, AddsListsAndRemovesDevicesWithTheirHistory) {
  {
    auto store = open();
    EXPECT_EQ(store->schemaVersion(), host::plant::sql::knownSchemaVersion(GetParam()));
    store->addDevice({"LS-201", "2", 7, "1.3"}, kDataSet, "plant add");
    store->addDevice({"LS-101", "1", 5, "1.3"}, kDataSet, "plant add");
    store->addDevice({"LS-102", "1", 4, "1.3"}, {}, "plant add");
  }
  // Reopened: the schema is there, nothing migrates twice, nothing is lost.
  auto store = open("bob");
  std::vector<std::string> order;
  for (const PlantDevice& device : devices(*store)) order.push_back(device.tag);
  EXPECT_EQ(order, (std::vector<std::string>{"LS-102", "LS-101", "LS-201"}));
  const std::vector<PlantDevice> segment2 = devices(*store, "2");
  ASSERT_EQ(segment2.size(), 1u);
  EXPECT_EQ(segment2[0].address, 7);
  EXPECT_EQ(segment2[0].moduleVersion, "1.3");
  EXPECT_EQ(segment2[0].state, host::plant::kStateEditedOffline);
  EXPECT_FALSE(segment2[0].lastUpload.has_value());
  EXPECT_EQ(store->listWidths("1").devices, 2);
  EXPECT_EQ(dataSet(*store, "LS-101").at("trans1_time_delay_cover").value, "0.5");

  // One row per parameter of an added data set, old value none.
  const auto added = history(*store, "LS-101");
  ASSERT_EQ(added.size(), kDataSet.size());
  EXPECT_EQ(added[0].user, "alice");
  EXPECT_EQ(added[0].source, "plant add");
  EXPECT_FALSE(added[0].oldValue.has_value());

  store->removeDevice("LS-101", "plant remove");
  EXPECT_FALSE(store->device("LS-101").has_value());
  EXPECT_THROW(store->readDataSet("LS-101", [](const auto&) {}), UsageError);
  EXPECT_THROW(store->removeDevice("LS-101", "plant remove"), UsageError);
  const auto afterRemoval = history(*store, "LS-101");
  ASSERT_EQ(afterRemoval.size(), kDataSet.size() + 1);
  EXPECT_EQ(afterRemoval.back().user, "bob");
  EXPECT_EQ(afterRemoval.back().source, "plant remove");
  EXPECT_FALSE(afterRemoval.back().parameter.has_value());
  // The tag is free again, with a fresh data set.
  store->addDevice({"LS-101", "1", 5, "1.3"}, {}, "plant add");
  EXPECT_TRUE(dataSet(*store, "LS-101").empty());
}

TEST_P(PlantStoreTest, RefusesTakenTagsAndAddressesAndWritesNothing) {
  auto store = open();
  store->addDevice({"LS-101", "1", 5, "1.3"}, kDataSet, "plant add");
  const size_t rows = history(*store).size();
  const struct {
    host::plant::NewDevice device;
    const char* refusal;
  } cases[] = {
      {{"LS-101", "2", 9, "1.3"}, "tag 'LS-101' is taken"},
      {{"LS-999", "1", 5, "1.3"}, "address 5 on segment 1 is taken by LS-101"},
      {{"LS-999", "1", 127, "1.3"}, "address 127 is outside 0..126"},
      {{"LS-999", "1", -1, "1.3"}, "address -1 is outside 0..126"},
      {{"", "1", 6, "1.3"}, "a device tag must not be empty"},
      {{"LS-999", "1 2", 6, "1.3"}, "segment '1 2': letters"},
  };
  for (const auto& c : cases) {
    try {
      store->addDevice(c.device, kDataSet, "plant add");
      ADD_FAILURE() << c.device.tag << " at " << c.device.address << " was added";
    } catch (const UsageError& e) {
      EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(devices(*store).size(), 1u);
  EXPECT_EQ(history(*store).size(), rows);
  // The same address on another segment is another device.
  store->addDevice({"LS-201", "2", 5, "1.3"}, kDataSet, "plant add");
  EXPECT_EQ(devices(*store).size(), 2u);
}

TEST_P(PlantStoreTest, RefusesASchemaNewerThanItKnowsInOneLine) {
  open()->addDevice({"LS-101", "1", 5, "1.3"}, kDataSet, "plant add");
  {
    auto raw = host::plant::openSqlConnection(where_);
    raw->execute("UPDATE plant_schema SET version = 99");
  }
  try {
    open();
    FAIL() << "a newer schema was opened";
  } catch (const UsageError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("schema version 99"), std::string::npos) << what;
    EXPECT_EQ(what.find('\n'), std::string::npos) << what;
  }
}

TEST_P(PlantStoreTest, TheDatabaseRefusesToChangeOrDeleteHistory) {
  open()->addDevice({"LS-101", "1", 5, "1.3"}, kDataSet, "plant add");
  auto raw = host::plant::openSqlConnection(where_);
  std::vector<std::string> statements = {"UPDATE history SET user_name = 'mallory'",
                                         "DELETE FROM history",
                                         "DELETE FROM history WHERE parameter = 'phys_tag_desc'"};
  if (GetParam() == Engine::Postgres) statements.push_back("TRUNCATE history");
  for (const std::string& statement : statements) {
    try {
      raw->execute(statement);
      ADD_FAILURE() << statement << " went through";
    } catch (const SqlError& e) {
      EXPECT_NE(std::string(e.what()).find("append-only"), std::string::npos) << e.what();
    }
  }
  auto store = open();
  const auto rows = history(*store);
  ASSERT_EQ(rows.size(), kDataSet.size());
  EXPECT_EQ(rows[0].user, "alice");
}

TEST_P(PlantStoreTest, TheLaterOfTwoWritersOfOneParameterIsRefusedWithTheOthersValue) {
  open()->addDevice({"LS-101", "1", 5, "1.3"}, kDataSet, "plant add");
  auto alice = open("alice");
  auto bob = open("bob");
  // Both read the data set, then both change the same parameter.
  const ParameterChange fromAlice =
      changeOf(*alice, "LS-101", "phys_tag_desc", R"({"string":"TANK-07"})");
  const ParameterChange fromBob =
      changeOf(*bob, "LS-101", "phys_tag_desc", R"({"string":"TANK-99"})");
  const ParameterChange alsoFromBob = changeOf(*bob, "LS-101", "trans1_time_delay_cover", "5.0");
  alice->writeDataSet("LS-101", {fromAlice}, "edit", "edited offline");
  try {
    bob->writeDataSet("LS-101", {alsoFromBob, fromBob}, "edit", "edited offline");
    FAIL() << "bob overwrote alice's value";
  } catch (const ParameterConflict& e) {
    EXPECT_EQ(e.parameter(), "phys_tag_desc");
    EXPECT_EQ(e.theirValue(), R"({"string":"TANK-07"})");
    EXPECT_NE(std::string(e.what()).find("by alice"), std::string::npos) << e.what();
  }
  // Nothing of bob's refused change landed, not even the other parameter.
  const auto stored = dataSet(*bob, "LS-101");
  EXPECT_EQ(stored.at("phys_tag_desc").value, R"({"string":"TANK-07"})");
  EXPECT_EQ(stored.at("trans1_time_delay_cover").value, "0.5");
  const auto rows = history(*bob, "LS-101");
  ASSERT_EQ(rows.size(), kDataSet.size() + 1);
  EXPECT_EQ(rows.back().user, "alice");
  EXPECT_EQ(rows.back().oldValue, R"({"string":""})");
  EXPECT_EQ(rows.back().newValue, R"({"string":"TANK-07"})");
  // Read again, bob's change goes through.
  bob->writeDataSet("LS-101",
                    {changeOf(*bob, "LS-101", "phys_tag_desc", R"({"string":"TANK-99"})")}, "edit",
                    "edited offline");
  EXPECT_EQ(dataSet(*alice, "LS-101").at("phys_tag_desc").value, R"({"string":"TANK-99"})");
}

TEST_P(PlantStoreTest, WritersOfDifferentDevicesAtOnceAreAllKept) {
  {
    auto store = open();
    store->addDevice({"LS-101", "1", 5, "1.3"}, kDataSet, "plant add");
    store->addDevice({"LS-102", "1", 6, "1.3"}, kDataSet, "plant add");
  }
  constexpr int kWrites = 40;
  std::atomic<int> failures{0};
  const auto writer = [&](const std::string& user, const std::string& tag) {
    try {
      auto store = open(user);
      for (int i = 1; i <= kWrites; ++i) {
        store->writeDataSet(
            tag, {changeOf(*store, tag, "trans1_time_delay_cover", std::to_string(i) + ".0")},
            "edit", "edited offline");
      }
    } catch (const std::exception& e) {
      ++failures;
      ADD_FAILURE() << user << ": " << e.what();
    }
  };
  std::thread first(writer, "alice", "LS-101");
  std::thread second(writer, "bob", "LS-102");
  first.join();
  second.join();
  ASSERT_EQ(failures, 0);
  auto store = open();
  for (const char* tag : {"LS-101", "LS-102"}) {
    const StoredParameter stored = dataSet(*store, tag).at("trans1_time_delay_cover");
    EXPECT_EQ(stored.value, std::to_string(kWrites) + ".0") << tag;
    EXPECT_EQ(stored.rowVersion, kWrites + 1) << tag;
    EXPECT_EQ(history(*store, tag).size(), kDataSet.size() + kWrites) << tag;
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, PlantStoreTest,
                         ::testing::Values(Engine::Sqlite, Engine::Postgres), [](const auto& info) {
                           return info.param == Engine::Sqlite ? "Sqlite" : "Postgres";
                         });

TEST(PlantSince, TakesDatesAndTimesAsTheHistoryComparesThem) {
  EXPECT_EQ(host::plant::sinceFromText("2026-05-01"), "2026-05-01");
  EXPECT_EQ(host::plant::sinceFromText("2026-05-01T08:30:00Z"), "2026-05-01T08:30:00");
  EXPECT_EQ(host::plant::sinceFromText("2026-05-01T08:30"), "2026-05-01T08:30");
  for (const char* bad : {"", "yesterday", "2026-5-1", "2026-05-01 08:30", "2026-05-01T08"}) {
    EXPECT_THROW(host::plant::sinceFromText(bad), UsageError) << bad;
  }
  // What the history stores sorts after a since of the same second.
  EXPECT_GE(host::plant::utcNow(), host::plant::sinceFromText(host::plant::utcNow().substr(0, 19)));
}

}  // namespace
}  // namespace plant_test

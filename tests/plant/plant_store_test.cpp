// The plant store, one table of cases run on both engines: a SQLite file and
// a real PostgreSQL server of the tests' own (postgres_server.h).
#include "host/core/plant/plant_store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <set>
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

// Three parameters whose values are stored as the text given. Many expected history counts below
// are kDataSet.size() plus something, so adding an entry here changes them all consistently.
const DataSet kDataSet = {{"phys_tag_desc", R"({"string":""})"},
                          {"trans1_time_delay_cover", "0.5"},
                          {"func1_DI_target_mode", R"({"int":8})"}};

// Runs each test once per engine. Each run gets a location of its own: a file in a fresh temporary
// folder for SQLite, or a newly created database on the shared server for PostgreSQL. Tests
// therefore never see each other's devices.
class PlantStoreTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    // For PostgreSQL the first call starts the shared server; if it cannot start, this throws and
    // the test fails with the server's log.
    where_ = GetParam() == Engine::Sqlite ? folder_.file("plant.db")
                                          : PostgresServer::shared().freshDatabaseUrl();
  }

  // Every call opens a separate store on the same location, so two calls behave like two
  // engineers. The user given signs the history rows written through that store.
  std::unique_ptr<PlantStore> open(const std::string& user = "alice") {
    return PlantStore::open(where_, user);
  }

  // Collects the callback-fed listing in the order the store yields it; with no segment given,
  // devices from all segments are listed.
  static std::vector<PlantDevice> devices(PlantStore& store,
                                          const std::optional<std::string>& segment = {}) {
    std::vector<PlantDevice> found;
    store.listDevices(segment, [&found](const PlantDevice& device) { found.push_back(device); });
    return found;
  }

  // Filters by tag alone and leaves the store's second filter empty.
  static std::vector<host::plant::HistoryRow> history(PlantStore& store,
                                                      const std::optional<std::string>& tag = {}) {
    std::vector<host::plant::HistoryRow> rows;
    store.history(tag, std::nullopt, [&rows](const auto& row) { rows.push_back(row); });
    return rows;
  }

  static std::map<std::string, StoredParameter> dataSet(PlantStore& store, const std::string& tag) {
    std::map<std::string, StoredParameter> read;
    // Keyed by name, so the order in which the callback delivers parameters does not matter.
    store.readDataSet(tag, [&read](const StoredParameter& p) { read[p.name] = p; });
    return read;
  }

  // A change of one parameter from what `store` reads now.
  static ParameterChange changeOf(PlantStore& store, const std::string& tag,
                                  const std::string& name, const std::string& value) {
    // at() throws std::out_of_range if the data set has no such parameter. The value and row
    // version just read go into the change as what it expects to replace, so the store can refuse
    // it once another writer has moved that row on.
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
  // The listing is sorted by segment, then address: LS-102 (1/4), LS-101 (1/5), LS-201 (2/7). This
  // is not the order the devices were added.
  EXPECT_EQ(order, (std::vector<std::string>{"LS-102", "LS-101", "LS-201"}));
  const std::vector<PlantDevice> segment2 = devices(*store, "2");
  ASSERT_EQ(segment2.size(), 1u);
  EXPECT_EQ(segment2[0].address, 7);
  EXPECT_EQ(segment2[0].moduleVersion, "1.3");
  // A freshly added device starts edited offline and has never been uploaded.
  EXPECT_EQ(segment2[0].state, host::plant::kStateEditedOffline);
  EXPECT_FALSE(segment2[0].lastUpload.has_value());
  // Segment 1 holds LS-101 and LS-102.
  EXPECT_EQ(store->listWidths("1").devices, 2);
  EXPECT_EQ(dataSet(*store, "LS-101").at("trans1_time_delay_cover").value, "0.5");
  // Every data set in one pass, in device order; a device without any once.
  std::vector<std::string> passed;
  // The expected order shows parameters sorted by name within each device. A device with an empty
  // data set is passed exactly once, with no parameter, and prints as "-".
  store->readAllDataSets([&passed](const host::plant::DeviceParameter& row) {
    passed.push_back(row.tag + "@" + row.segment + "/" + std::to_string(row.address) + " " +
                     (row.parameter ? row.parameter->name + "=" + row.parameter->value : "-"));
  });
  EXPECT_EQ(passed, (std::vector<std::string>{
                        "LS-102@1/4 -",
                        R"(LS-101@1/5 func1_DI_target_mode={"int":8})",
                        R"(LS-101@1/5 phys_tag_desc={"string":""})",
                        "LS-101@1/5 trans1_time_delay_cover=0.5",
                        R"(LS-201@2/7 func1_DI_target_mode={"int":8})",
                        R"(LS-201@2/7 phys_tag_desc={"string":""})",
                        "LS-201@2/7 trans1_time_delay_cover=0.5",
                    }));

  // One row per parameter of an added data set, old value none.
  const auto added = history(*store, "LS-101");
  ASSERT_EQ(added.size(), kDataSet.size());
  // The rows were written by the first store and are read through the second, yet they keep the
  // user who wrote them.
  EXPECT_EQ(added[0].user, "alice");
  EXPECT_EQ(added[0].source, "plant add");
  EXPECT_FALSE(added[0].oldValue.has_value());

  // Removing a device appends a history row and leaves the device's earlier rows in place; a
  // second removal of the same tag is a usage error.
  store->removeDevice("LS-101", "plant remove");
  EXPECT_FALSE(store->device("LS-101").has_value());
  EXPECT_THROW(store->readDataSet("LS-101", [](const auto&) {}), UsageError);
  EXPECT_THROW(store->removeDevice("LS-101", "plant remove"), UsageError);
  const auto afterRemoval = history(*store, "LS-101");
  ASSERT_EQ(afterRemoval.size(), kDataSet.size() + 1);
  EXPECT_EQ(afterRemoval.back().user, "bob");
  EXPECT_EQ(afterRemoval.back().source, "plant remove");
  // The removal row names no parameter: it records the device as a whole.
  EXPECT_FALSE(afterRemoval.back().parameter.has_value());
  // The tag is free again, with a fresh data set.
  store->addDevice({"LS-101", "1", 5, "1.3"}, {}, "plant add");
  // Re-adding a removed tag brings back none of the old parameters.
  EXPECT_TRUE(dataSet(*store, "LS-101").empty());
}

TEST_P(PlantStoreTest, RefusesTakenTagsAndAddressesAndWritesNothing) {
  auto store = open();
  store->addDevice({"LS-101", "1", 5, "1.3"}, kDataSet, "plant add");
  // Taken before the refused additions; the same count afterwards shows that none of them wrote
  // history.
  const size_t rows = history(*store).size();
  // Each case pairs a device with a fragment of the expected UsageError message. The fragment is
  // matched as a substring, so the wording around it may change.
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
  // Only UsageError is caught; any other exception escapes and fails the test outright.
  for (const auto& c : cases) {
    try {
      store->addDevice(c.device, kDataSet, "plant add");
      ADD_FAILURE() << c.device.tag << " at " << c.device.address << " was added";
    } catch (const UsageError& e) {
      EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(devices(*store).size(), 1u);
  // A refused addition must leave neither a device nor any history row behind.
  EXPECT_EQ(history(*store).size(), rows);
  // The same address on another segment is another device.
  store->addDevice({"LS-201", "2", 5, "1.3"}, kDataSet, "plant add");
  EXPECT_EQ(devices(*store).size(), 2u);
}

TEST_P(PlantStoreTest, RefusesASchemaNewerThanItKnowsInOneLine) {
  open()->addDevice({"LS-101", "1", 5, "1.3"}, kDataSet, "plant add");
  {
    // The raw connection goes around the store to set a version the store cannot know.
    auto raw = host::plant::openSqlConnection(where_);
    raw->execute("UPDATE plant_schema SET version = 99");
  }
  try {
    open();
    FAIL() << "a newer schema was opened";
  } catch (const UsageError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("schema version 99"), std::string::npos) << what;
    // The refusal must fit on one line, with no newline anywhere in the message.
    EXPECT_EQ(what.find('\n'), std::string::npos) << what;
  }
}

// A database of the first schema keeps its devices and data sets when a
// newer host opens it; its parameters come up without edited marks.
TEST_P(PlantStoreTest, AnOlderSchemaIsBroughtUpToDateWithItsDataKept) {
  {
    // Builds a database of the first schema by hand: only the first migration script, then a
    // version table saying 1, then rows inserted directly. This mimics a database written by an
    // older host.
    auto raw = host::plant::openSqlConnection(where_);
    raw->executeScript(host::plant::sql::migrations(GetParam()).front());
    raw->executeScript(host::plant::sql::kCreateSchemaTable);
    raw->execute(host::plant::sql::kInsertSchemaVersion, {1});
    raw->execute(
        "INSERT INTO devices (tag, segment, address, module_version, state, added, row_version) "
        "VALUES ('LS-101', '1', 5, '1.3', 'in sync', '2026-01-01T00:00:00.000Z', 1)");
    raw->execute(
        "INSERT INTO parameters (device_id, name, value, row_version) "
        "SELECT id, 'phys_tag_desc', '{\"string\":\"TANK-07\"}', 3 FROM devices");
  }
  // Opening runs the remaining migrations, up to the engine's known version.
  auto store = open();
  EXPECT_EQ(store->schemaVersion(), host::plant::sql::knownSchemaVersion(GetParam()));
  const StoredParameter kept = dataSet(*store, "LS-101").at("phys_tag_desc");
  EXPECT_EQ(kept.value, R"({"string":"TANK-07"})");
  EXPECT_EQ(kept.rowVersion, 3);
  EXPECT_FALSE(kept.edited);
  EXPECT_EQ(store->device("LS-101")->state, "in sync");
}

TEST_P(PlantStoreTest, TheDatabaseRefusesToChangeOrDeleteHistory) {
  open()->addDevice({"LS-101", "1", 5, "1.3"}, kDataSet, "plant add");
  auto raw = host::plant::openSqlConnection(where_);
  // Every statement goes straight through the raw connection, so the refusal must come from the
  // database itself, not from the store.
  std::vector<std::string> statements = {"UPDATE history SET user_name = 'mallory'",
                                         "DELETE FROM history",
                                         "DELETE FROM history WHERE parameter = 'phys_tag_desc'"};
  // TRUNCATE is tried only on PostgreSQL, because SQLite has no such statement.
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
  // All three rows written by the addition are still there after every attempt.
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
  // Read before the first writer's change lands. It touches another parameter, so on its own it
  // would not conflict.
  const ParameterChange alsoFromBob = changeOf(*bob, "LS-101", "trans1_time_delay_cover", "5.0");
  // This write moves the phys_tag_desc row on, which makes the second writer's earlier read of it
  // stale.
  alice->writeDataSet("LS-101", {fromAlice}, "edit", "edited offline");
  try {
    // The non-conflicting change comes first in the batch, so it showing up unapplied proves the
    // whole batch is refused, not just the stale part.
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
  // Only the first writer's change added a row: three rows from the addition plus one edit.
  ASSERT_EQ(rows.size(), kDataSet.size() + 1);
  EXPECT_EQ(rows.back().user, "alice");
  EXPECT_EQ(rows.back().oldValue, R"({"string":""})");
  EXPECT_EQ(rows.back().newValue, R"({"string":"TANK-07"})");
  // Read again, bob's change goes through.
  bob->writeDataSet("LS-101",
                    {changeOf(*bob, "LS-101", "phys_tag_desc", R"({"string":"TANK-99"})")}, "edit",
                    "edited offline");
  // The first store sees the new value straight away, because each read goes to the database.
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
  // Each thread opens a store of its own and never shares it. Failures are counted so that the
  // check below stops before comparing final values.
  const auto writer = [&](const std::string& user, const std::string& tag) {
    try {
      auto store = open(user);
      for (int i = 1; i <= kWrites; ++i) {
        // changeOf reads again before every write, so the expected row version is always current;
        // nobody else writes this device, so no conflict should arise.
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
    // A parameter starts at row version 1 when its device is added, and each write adds one: 1 +
    // 40 = 41.
    EXPECT_EQ(stored.rowVersion, kWrites + 1) << tag;
    // Three rows from the addition plus one row for each of the 40 writes.
    EXPECT_EQ(history(*store, tag).size(), kDataSet.size() + kWrites) << tag;
  }
}

// Two engineers in two processes, each changing a parameter 100 times from
// what it last knew of it, as an open page does: a change made on a stale
// value is refused with the other's value, then made again from it.
TEST_P(PlantStoreTest, TwoProcessesEditingAHundredTimesLoseNothingAndReportEveryConflict) {
  constexpr int kEdits = 100;
  const struct {
    const char* what;
    const char* first;
    const char* second;
  } cases[] = {{"different parameters", "trans1_time_delay_cover", "phys_tag_desc"},
               {"the same parameter", "phys_tag_desc", "phys_tag_desc"}};
  // Tag and address both come from this counter: the first case gets LS-101 at address 1, the
  // second LS-102 at address 2.
  int device = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string tag = "LS-" + std::to_string(101 + device);
    open()->addDevice({tag, "1", ++device, "1.3"}, kDataSet, "plant add");
    // Each editor writes the other's values it was refused with, one a line.
    const auto editor = [&](const std::string& user, const std::string& name) {
      // Refusals go to a file in the shared folder, because a child process can report back to the
      // parent only through files and its exit status.
      std::ofstream refusals(folder_.file(user + ".refusals"));
      auto store = open(user);
      // Read once here, then read again after every attempt, whether it landed or was refused.
      // Each new attempt is therefore made against the version last seen, as a page would do.
      StoredParameter known = dataSet(*store, tag).at(name);
      for (int i = 1; i <= kEdits; ++i) {
        // Values are unique per user and attempt, so every refused value can be traced to the one
        // who stored it.
        const std::string value = name == "phys_tag_desc"
                                      ? "{\"string\":\"" + user + "-" + std::to_string(i) + "\"}"
                                      : std::to_string(i) + ".0";
        try {
          store->writeDataSet(tag, {{name, known.value, known.rowVersion, value, {}, {}}}, "edit",
                              "edited offline");
        } catch (const ParameterConflict& e) {
          refusals << e.theirValue() << "\n";
        }
        known = dataSet(*store, tag).at(name);
      }
    };
    const auto spawn = [&](const std::string& user, const std::string& name) {
      // After fork the child inherits the already-built shared server object. _exit skips static
      // destructors, which would otherwise stop the server and delete its folder when the child
      // ends; it also skips the fixture's temporary folder cleanup.
      const pid_t pid = fork();
      if (pid == 0) {
        try {
          editor(user, name);
        } catch (const std::exception& e) {
          // The parent cannot see gtest failures raised in the child, so a thrown error is written
          // to a file and reported as exit status 1.
          std::ofstream(folder_.file(user + ".error")) << e.what();
          _exit(1);
        }
        _exit(0);
      }
      return pid;
    };
    const pid_t alice = spawn("alice", c.first);
    const pid_t bob = spawn("bob", c.second);
    for (const pid_t pid : {alice, bob}) {
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      // Both error files are printed, whichever child failed; a missing file is expected to read
      // as empty.
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
          << "an editor failed: " << identity_test::readFile(folder_.file("alice.error"))
          << identity_test::readFile(folder_.file("bob.error"));
    }
    const auto refusalsOf = [this](const std::string& user) {
      std::vector<std::string> values;
      std::ifstream in(folder_.file(user + ".refusals"));
      for (std::string line; std::getline(in, line);) values.push_back(line);
      return values;
    };
    const std::vector<std::string> aliceRefused = refusalsOf("alice");
    const std::vector<std::string> bobRefused = refusalsOf("bob");
    const int conflicts = static_cast<int>(aliceRefused.size() + bobRefused.size());
    const bool same = std::string(c.first) == c.second;
    if (!same) {
      // Changes to different parameters never conflict, so row versions must be tracked per
      // parameter rather than per device.
      EXPECT_EQ(conflicts, 0);
    }

    // Every change that went through is on record once, each taking up the
    // value before it: nothing overwritten unseen.
    auto store = open();
    const auto stored = dataSet(*store, tag);
    for (const std::string& name : {std::string(c.first), std::string(c.second)}) {
      std::vector<host::plant::HistoryRow> changes;
      for (const auto& row : history(*store, tag)) {
        if (row.parameter == name && row.source == "edit") changes.push_back(row);
      }
      const int writers = same ? 2 : 1;
      // Every attempt either lands as a history row or was refused. For the same parameter,
      // changes plus conflicts add up to 2 × 100 = 200; for different parameters, each has exactly
      // 100 changes.
      EXPECT_EQ(static_cast<int>(changes.size()) + (same ? conflicts : 0), writers * kEdits)
          << name;
      std::set<std::string> written;
      // History order is a chain: each change's old value equals the previous change's new value,
      // so nothing was overwritten without being seen.
      for (size_t i = 1; i < changes.size(); ++i) {
        EXPECT_EQ(changes[i].oldValue, changes[i - 1].newValue) << name << " change " << i;
      }
      // A refusal names a value the other one stored.
      for (const auto& row : changes) written.insert(row.user + " " + *row.newValue);
      if (same) {
        for (const std::string& theirs : aliceRefused) EXPECT_TRUE(written.count("bob " + theirs));
        for (const std::string& theirs : bobRefused) EXPECT_TRUE(written.count("alice " + theirs));
      }
      ASSERT_FALSE(changes.empty());
      EXPECT_EQ(stored.at(name).value, changes.back().newValue) << name;
      // Row version is 1 plus the number of stored changes; with 200 attempts and 7 conflicts, for
      // example, that is 193 + 1 = 194.
      EXPECT_EQ(stored.at(name).rowVersion, static_cast<long long>(changes.size()) + 1) << name;
    }
  }
}

// The callback names each instance Sqlite or Postgres, so a failing test shows which engine it ran
// on.
INSTANTIATE_TEST_SUITE_P(Engines, PlantStoreTest,
                         ::testing::Values(Engine::Sqlite, Engine::Postgres), [](const auto& info) {
                           return info.param == Engine::Sqlite ? "Sqlite" : "Postgres";
                         });

TEST(PlantSince, TakesDatesAndTimesAsTheHistoryComparesThem) {
  // A bare date passes unchanged, a trailing Z is dropped, and seconds are optional. The bad cases
  // include single-digit months, a space instead of T, and an hour with no minutes.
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

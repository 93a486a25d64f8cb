// ddhost's plant commands end to end, on a SQLite file and on the tests'
// PostgreSQL server.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "host/core/plant/sql_connection.h"
#include "tests/plant/postgres_server.h"
#include "tests/support/identity_temp_dir.h"
#include "tests/support/shell_run.h"

namespace plant_test {
namespace {

using host::plant::Engine;
using nlohmann::json;

// Every test in this fixture runs once on SQLite and once on PostgreSQL; `where_` holds the plant
// location that each `plant()` call passes to `--plant`.
class PlantCliTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override {
    // On SQLite the plant is a file in the test's own temporary folder. On PostgreSQL it is the
    // URL that `freshDatabaseUrl` returns.
    where_ = GetParam() == Engine::Sqlite ? folder_.file("plant.db")
                                          : PostgresServer::shared().freshDatabaseUrl();
  }

  // ddhost --plant DB with these arguments, run in the test's folder.
  shell_run::Result plant(const std::string& arguments) {
    // `shellWord` keeps the location as one shell word, so a URL's characters reach ddhost as a
    // single argument.
    return shell_run::ddhost("--plant " + shell_run::shellWord(where_) + " " + arguments,
                             {.directory = folder_.path().string()});
  }

  identity_test::TempDir folder_;
  std::string where_;
};

TEST_P(PlantCliTest, AddsListsShowsHistoryAndRemoves) {
  // This creates p.json with an offline edit for `--from` to read. It is run without `--plant`,
  // because ddhost refuses `--plant` together with `--project`.
  ASSERT_EQ(shell_run::ddhost("--project p.json edit --offline phys_tag_desc=TANK-07",
                              {.directory = folder_.path().string()})
                .status,
            0);
  shell_run::Result added =
      plant("--user alice plant add LS-101 --segment 1 --address 5 --from p.json");
  ASSERT_EQ(added.status, 0) << added.err;
  // `rfind` at position 0 checks only the prefix, leaving the rest of the line unpinned.
  EXPECT_EQ(added.out.rfind("added LS-101: segment 1, address 5, ", 0), 0u) << added.out;
  ASSERT_EQ(plant("plant add LS-102 --segment 1 --address 6").status, 0);

  const shell_run::Result list = plant("--json plant list --segment 1");
  ASSERT_EQ(list.status, 0) << list.err;
  const json devices = json::parse(list.out);
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_EQ(devices[0]["tag"], "LS-101");
  EXPECT_EQ(devices[0]["address"], 5);
  // LS-101's values came from p.json and no upload has happened, so its state reads "edited
  // offline" and `lastUpload` is null.
  EXPECT_EQ(devices[0]["state"], "edited offline");
  EXPECT_TRUE(devices[0]["lastUpload"].is_null());
  EXPECT_FALSE(devices[0]["moduleVersion"].get<std::string>().empty());
  const shell_run::Result human = plant("plant list");
  // The leading newline anchors each match to the start of a line, so the tag must open a row of
  // the table.
  EXPECT_NE(human.out.find("\nLS-102 "), std::string::npos) << human.out;
  EXPECT_NE(human.out.find("\n2 devices\n"), std::string::npos) << human.out;

  // The project file's value is in the data set and on record, signed.
  const json rows = json::parse(plant("--json plant history LS-101").out);
  // History has a row for every parameter the add stored; this picks the one that p.json set.
  const auto tag = std::find_if(rows.begin(), rows.end(), [](const json& row) {
    return row["parameter"] == "phys_tag_desc";
  });
  ASSERT_NE(tag, rows.end());
  EXPECT_EQ((*tag)["new"], json({{"string", "TANK-07"}}));
  // The first value on record for a parameter has nothing before it, so "old" is null.
  EXPECT_TRUE((*tag)["old"].is_null());
  EXPECT_EQ((*tag)["user"], "alice");
  EXPECT_EQ((*tag)["source"], "plant add");

  ASSERT_EQ(plant("plant remove LS-101").status, 0);
  // A `--since` far in the past takes in every row, including the removal just made.
  const shell_run::Result csv = plant("plant history LS-101 --csv --since 2000-01-01");
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(csv.out.rfind("at,user,tag,parameter,old,new,source,command,answer\n", 0), 0u);
  // Without --user the login name signs.
  const passwd* me = getpwuid(geteuid());
  ASSERT_NE(me, nullptr);
  // The removal row has empty parameter, old and new fields. The signer is the passwd name of the
  // effective user, quoted as the other CSV fields are.
  EXPECT_NE(csv.out.find(std::string(",\"") + me->pw_name + "\",\"LS-101\",,,,\"plant remove\""),
            std::string::npos)
      << csv.out;
  // A `--since` in the future matches no row and prints nothing at all.
  EXPECT_EQ(plant("plant history --since 2999-01-01").out, "");
}

TEST_P(PlantCliTest, RefusesBadInputInOneLineWithStatusTwo) {
  // LS-101 at segment 1, address 5 gives the taken-tag and taken-address cases something to
  // collide with.
  ASSERT_EQ(plant("plant add LS-101 --segment 1 --address 5").status, 0);
  const struct {
    std::string arguments;
    std::string error;
  } cases[] = {
      {"plant add LS-101 --segment 2 --address 5", "ddhost: tag 'LS-101' is taken\n"},
      {"plant add LS-102 --segment 1 --address 5",
       "ddhost: address 5 on segment 1 is taken by LS-101\n"},
      {"plant add LS-102 --segment 1 --address 127", "ddhost: address 127 is outside 0..126\n"},
      {"plant add LS-102 --segment 1 --address 6 --from none.json",
       "ddhost: --from none.json: no such file\n"},
      {"plant remove LS-999", "ddhost: no device 'LS-999' in the plant\n"},
      {"plant history --since yesterday",
       "ddhost: --since 'yesterday': give a UTC time as 2026-05-01 or 2026-05-01T08:30:00\n"},
      {"--json plant history --csv", "ddhost: plant history: --json or --csv, not both\n"},
  };
  // Each refusal must give status 2, exactly the expected line on stderr, and empty stdout.
  for (const auto& c : cases) {
    const shell_run::Result result = plant(c.arguments);
    EXPECT_EQ(result.status, 2) << c.arguments;
    EXPECT_EQ(result.err, c.error) << c.arguments;
    EXPECT_EQ(result.out, "") << c.arguments;
  }
  // This runs without `--plant` and outside the folder; the refusal comes before any database is
  // opened.
  const shell_run::Result noPlant = shell_run::ddhost("plant list");
  EXPECT_EQ(noPlant.status, 2);
  EXPECT_EQ(noPlant.err, "ddhost: plant commands need --plant DB\n");
  // After all the refusals the plant still lists only LS-101, so no refused add left a device
  // behind.
  EXPECT_EQ(json::parse(plant("--json plant list").out).size(), 1u);
}

// A method's writes to the device are on record; the data set stays as it
// was.
TEST_P(PlantCliTest, AMethodsDeviceWritesAreOnRecord) {
  ASSERT_EQ(plant("plant add LS-1 --segment 1 --address 5").status, 0);
  const shell_run::Result run =
      plant("--user bob --tag LS-1 --bus bus run method_phys_factory_reset_params");
  ASSERT_EQ(run.status, 0) << run.err;
  const json rows = json::parse(plant("--json plant history LS-1").out);
  const auto write = std::find_if(rows.begin(), rows.end(), [](const json& row) {
    return row["source"] == "run method_phys_factory_reset_params";
  });
  ASSERT_NE(write, rows.end()) << rows.dump(1);
  EXPECT_EQ((*write)["parameter"], "phys_factory_reset");
  EXPECT_EQ((*write)["new"], json({{"int", 1}}));
  EXPECT_EQ((*write)["command"], "write_phys_factory_reset");
  EXPECT_EQ((*write)["answer"], "ok");
  EXPECT_EQ((*write)["user"], "bob");
  const shell_run::Result shown = plant("--json --tag LS-1 show phys_factory_reset");
  ASSERT_EQ(shown.status, 0) << shown.err;
  // `show` reads the data set, which still holds 0 after the method's write of 1 was put on
  // record.
  EXPECT_EQ(json::parse(shown.out)[0]["value"], json({{"int", 0}}));
}

// The name generator makes the instances "Sqlite" and "Postgres" in test names and filters.
INSTANTIATE_TEST_SUITE_P(Engines, PlantCliTest, ::testing::Values(Engine::Sqlite, Engine::Postgres),
                         [](const auto& info) {
                           return info.param == Engine::Sqlite ? "Sqlite" : "Postgres";
                         });

// This test is not parameterized: only the SQLite engine opens a path on disk.
TEST(PlantCli, AFileThatIsNoDatabaseIsRefusedAndLeftAlone) {
  identity_test::TempDir folder;
  identity_test::writeFile(folder.file("notes.txt"), "not a database\n");
  const shell_run::Result result =
      shell_run::ddhost("--plant " + folder.file("notes.txt") + " plant list");
  // Status 1 here, not the 2 used for bad arguments.
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err.rfind("ddhost: ", 0), 0u) << result.err;
  // A single newline means the error is one line.
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  // The file's bytes are unchanged, so the refused open did not initialize or overwrite it.
  EXPECT_EQ(identity_test::readFile(folder.file("notes.txt")), "not a database\n");
}

}  // namespace
}  // namespace plant_test

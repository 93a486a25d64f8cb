// kill -9 of a fleet download (the parent and every device run under it) at
// moments spread over the whole download, round after round: after each
// kill every device's data set and its history agree, each value the new
// one or the old one; at the end every data set and device file loads and
// a download brings the fleet in sync.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>

#include "host/core/plant/plant_store.h"
#include "tests/plant/postgres_server.h"
#include "tests/support/identity_temp_dir.h"
#include "tests/support/shell_run.h"

namespace plant_test {
namespace {

using host::plant::Engine;
using host::plant::PlantStore;
using nlohmann::json;

struct KillRounds {
  Engine engine;
  int rounds;
};

class PlantKilledDownloadTest : public ::testing::TestWithParam<KillRounds> {
 protected:
  void SetUp() override {
    where_ = GetParam().engine == Engine::Sqlite ? folder_.file("plant.db")
                                                 : PostgresServer::shared().freshDatabaseUrl();
  }
  shell_run::Result plant(const std::string& arguments) {
    return shell_run::ddhost("--plant " + shell_run::shellWord(where_) + " --bus bus " + arguments,
                             {.directory = folder_.path().string()});
  }
  std::string downloadLine(const std::string& timing) {
    return std::string("exec ") + DD_HOST_PATH + " --plant " + shell_run::shellWord(where_) +
           " --bus bus --bus-timing " + timing + " plant download --all >/dev/null 2>&1";
  }
  // A whole download, killed with everything under it after `delay`.
  void killedDownload(const std::string& timing, std::chrono::microseconds delay) {
    const std::string line = downloadLine(timing);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      setpgid(0, 0);
      if (chdir(folder_.path().c_str()) != 0) _exit(127);
      execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    setpgid(pid, pid);
    usleep(static_cast<useconds_t>(delay.count()));
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  // How long a download takes when nobody kills it.
  std::chrono::microseconds wholeDownload(const std::string& timing) {
    const auto start = std::chrono::steady_clock::now();
    const shell_run::Result run =
        shell_run::capture(downloadLine(timing), {.directory = folder_.path().string()});
    EXPECT_EQ(run.status, 0) << timing;
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start);
  }

  identity_test::TempDir folder_;
  std::string where_;
};

// What a kill may leave: the device written and its marks cleared, or not.
struct RoundOutcome {
  int written = 0;
  int pending = 0;
};

// Replays each device's history from `plant add` on: each change's old
// value is the one before it, each device write sends the value held, and
// the replay ends at the data set. The edited tag of this round is in every
// data set, marked until a device write of it is on record, and only then
// cleared.
void expectDataSetsAgreeWithHistory(PlantStore& store, const std::vector<std::string>& tags,
                                    const std::string& round, RoundOutcome& outcome) {
  for (const std::string& tag : tags) {
    std::map<std::string, host::plant::StoredParameter> dataSet;
    store.readDataSet(tag, [&dataSet](const host::plant::StoredParameter& parameter) {
      dataSet[parameter.name] = parameter;
    });
    std::map<std::string, json> held;
    std::map<std::string, bool> lastWasDeviceWrite;
    store.history(tag, std::nullopt, [&](const host::plant::HistoryRow& row) {
      if (!row.parameter) return;
      const std::string& name = *row.parameter;
      const json value = json::parse(row.newValue.value_or("null"));
      if (!row.oldValue) {
        if (row.source != "plant add") {
          EXPECT_TRUE(row.command.has_value()) << tag << " " << name << " " << row.source;
          EXPECT_EQ(value, held[name]) << tag << " " << name << " " << row.source;
        }
      } else {
        EXPECT_EQ(json::parse(*row.oldValue), held[name])
            << tag << " " << name << " " << row.source;
      }
      held[name] = value;
      lastWasDeviceWrite[name] = row.command.has_value();
    });
    for (const auto& [name, parameter] : dataSet) {
      ASSERT_EQ(held.count(name), 1u) << tag << " " << name;
      EXPECT_EQ(held[name], json::parse(parameter.value)) << tag << " " << name;
    }
    const auto& tagDesc = dataSet["phys_tag_desc"];
    EXPECT_EQ(json::parse(tagDesc.value), json({{"string", tag + "-" + round}})) << tag;
    EXPECT_EQ(tagDesc.edited, !lastWasDeviceWrite["phys_tag_desc"]) << tag << " round " << round;
    ++(tagDesc.edited ? outcome.pending : outcome.written);
  }
}

TEST_P(PlantKilledDownloadTest, EveryRoundLeavesDataSetsAndHistoryAgreeing) {
  std::vector<std::string> tags;
  for (const std::string segment : {"a", "b"}) {
    for (int address = 1; address <= 3; ++address) {
      tags.push_back("LS-" + segment + std::to_string(address));
      ASSERT_EQ(plant("plant add " + tags.back() + " --segment " + segment + " --address " +
                      std::to_string(address))
                    .status,
                0);
    }
  }
  // The kills fall anywhere in a download, with and without the PA bus's
  // timing (a device's exchanges then take most of the time; without it,
  // the database's).
  const std::map<std::string, std::chrono::microseconds> window = {{"none", wholeDownload("none")},
                                                                   {"pa", wholeDownload("pa")}};
  const auto store = PlantStore::open(where_, "checker");
  RoundOutcome outcome;
  int kills = 0;
  for (int round = 0; round < GetParam().rounds; ++round) {
    for (const std::string& tag : tags) {
      ASSERT_EQ(plant("--tag " + tag + " edit --offline phys_tag_desc=" + tag + "-" +
                      std::to_string(round))
                    .status,
                0);
    }
    const std::string timing = round % 5 == 4 ? "pa" : "none";
    // Spread evenly over the download and a little beyond it.
    const double share = std::fmod(0.618034 * (round + 1), 1.0) * 1.1;
    killedDownload(timing, std::chrono::microseconds(
                               static_cast<long long>(share * window.at(timing).count())));
    ++kills;
    expectDataSetsAgreeWithHistory(*store, tags, std::to_string(round), outcome);
    if (HasFailure()) break;
  }
  std::cout << kills << " kills: " << outcome.written << " devices written, " << outcome.pending
            << " not yet\n";

  for (const std::string& tag : tags) {
    EXPECT_EQ(plant("--tag " + tag + " export " + tag + ".json").status, 0) << tag;
  }
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder_.file("bus"))) {
    if (entry.path().extension() != ".json") continue;
    EXPECT_EQ(shell_run::ddhost("--device-file " + entry.path().string() + " device").status, 0)
        << entry.path();
  }
  const shell_run::Result download = plant("plant download --all");
  EXPECT_EQ(download.status, 0) << download.out << download.err;
  const shell_run::Result compare = plant("plant compare --all");
  EXPECT_EQ(compare.status, 0) << compare.out << compare.err;
}

// 50 rounds on SQLite; PostgreSQL's own crash safety is the server's, so a
// few rounds show the plant's transactions on it.
INSTANTIATE_TEST_SUITE_P(Engines, PlantKilledDownloadTest,
                         ::testing::Values(KillRounds{Engine::Sqlite, 50},
                                           KillRounds{Engine::Postgres, 5}),
                         [](const auto& info) {
                           return info.param.engine == Engine::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace
}  // namespace plant_test

// The plant database at plant scale, on SQLite and on a PostgreSQL server of
// the benchmark's own (tests/plant/postgres_server.h): adding a device with
// its data set to a plant of 10,000, listing the 10,000 devices (streamed),
// the history of one device among 1,000,000 history rows, and the whole
// `ddhost plant compare --against set.json` of every device's data set with
// its peak memory.
//
// The 10,000 devices and the history rows are made once per engine with
// bulk SQL (the set-up is not what is measured); every measured operation
// goes through PlantStore as the commands do. DD_PLANT_BENCH_KEEP=DIR keeps
// the SQLite database there for peak-memory runs of `ddhost plant list`.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <stdexcept>

#include "bench/support/bench_support.h"
#include "host/core/plant/plant_data_set.h"
#include "host/core/plant/plant_store.h"
#include "tests/plant/postgres_server.h"
#include "tests/support/identity_temp_dir.h"

namespace {

using host::plant::Engine;
using host::plant::PlantStore;

constexpr int kDevices = 10'000;
constexpr int kHistoryRows = 1'000'000;
constexpr int kSegments = 100;  // 100 devices on each

// Devices PLANT-00001.. on segments S000.., and history rows spread evenly
// over them; numbers from a recursive count (SQLite) or generate_series.
std::string bulkSql(Engine engine) {
  const bool sqlite = engine == Engine::Sqlite;
  const auto series = [sqlite](int count) {
    return sqlite ? "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                        std::to_string(count) + ") "
                  : std::string();
  };
  const auto from = [sqlite](int count) {
    return sqlite ? std::string(" FROM n")
                  : " FROM generate_series(1, " + std::to_string(count) + ") AS n(i)";
  };
  const std::string pad = sqlite ? "substr('00000' || i, -5)" : "lpad(i::text, 5, '0')";
  const std::string tagOf = "'PLANT-' || " + pad;
  const std::string devices =
      series(kDevices) +
      "INSERT INTO devices (tag, segment, address, module_version, state, added, row_version) "
      "SELECT " +
      tagOf + ", 'S' || ((i - 1) / " + std::to_string(kDevices / kSegments) + "), (i - 1) % " +
      std::to_string(kDevices / kSegments) + ", '1.3', 'in sync', '2026-01-01T00:00:00.000Z', 1" +
      from(kDevices) + ";";
  const std::string devicePad =
      sqlite ? "substr('00000' || ((i - 1) % " + std::to_string(kDevices) + " + 1), -5)"
             : "lpad(((i - 1) % " + std::to_string(kDevices) + " + 1)::text, 5, '0')";
  const std::string history =
      series(kHistoryRows) +
      "INSERT INTO history (at, user_name, tag, parameter, old_value, new_value, source) "
      "SELECT '2026-01-01T00:00:00.000Z', 'bench', 'PLANT-' || " +
      devicePad + ", 'phys_tag_desc', '{\"string\":\"A\"}', '{\"string\":\"B\"}', 'edit'" +
      from(kHistoryRows) + ";";
  return devices + history;
}

// Every device's data set: the module's defaults (put in a table of their
// own with parameterised inserts, then crossed with the devices), and one
// device in ten with a tag description of its own.
void bulkDataSets(host::plant::SqlConnection& connection,
                  const std::vector<std::pair<std::string, std::string>>& dataSet) {
  connection.executeScript("CREATE TEMPORARY TABLE defaults (name TEXT, value TEXT)");
  for (const auto& [name, value] : dataSet) {
    connection.execute("INSERT INTO defaults (name, value) VALUES ($1, $2)", {name, value});
  }
  connection.executeScript(
      "INSERT INTO parameters (device_id, name, value, row_version, edited) "
      "SELECT d.id, f.name, f.value, 1, 0 FROM devices d CROSS JOIN defaults f; "
      "UPDATE parameters SET value = '{\"string\":\"OTHER\"}' "
      "WHERE name = 'phys_tag_desc' AND device_id % 10 = 0; "
      "DROP TABLE defaults;");
}

// One plant per engine for the whole run, made on first use.
struct Plant {
  identity_test::TempDir folder;
  std::string where;
  std::vector<std::pair<std::string, std::string>> dataSet;  // the module's defaults
  std::string standardSet;  // the module's defaults as `ddhost export` writes them
  int added = 0;
};

// A run of ddhost with its stdout to a file: its exit status and peak
// resident memory.
struct ProcessRun {
  int status = -1;
  long peakKilobytes = 0;
};

ProcessRun runDdhost(const std::vector<std::string>& arguments, const std::string& output) {
  std::vector<char*> argv;
  std::string program = DD_HOST_PATH;
  argv.push_back(program.data());
  std::vector<std::string> words = arguments;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0) _exit(127);
    execv(DD_HOST_PATH, argv.data());
    _exit(127);
  }
  int raw = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &raw, 0, &usage) != pid) return {};
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, usage.ru_maxrss};
}

Plant& plantOf(Engine engine) {
  static std::map<Engine, std::unique_ptr<Plant>> plants;
  auto& plant = plants[engine];
  if (plant) return *plant;
  plant = std::make_unique<Plant>();
  const char* keep = std::getenv("DD_PLANT_BENCH_KEEP");
  plant->where = engine == Engine::Postgres
                     ? plant_test::PostgresServer::shared().freshDatabaseUrl()
                 : keep ? std::string(keep) + "/plant.db"
                        : plant->folder.file("plant.db");
  {
    ddbench::OpenSession session;
    plant->dataSet = host::plant::dataSetOf(session.session().values());
  }
  const auto store = PlantStore::open(plant->where, "bench");
  host::plant::SqlTransaction bulk(store->connection(), host::plant::SqlTransaction::Write);
  store->connection().executeScript(bulkSql(engine));
  bulkDataSets(store->connection(), plant->dataSet);
  bulk.commit();
  if (engine == Engine::Postgres) store->connection().executeScript("ANALYZE");
  plant->standardSet = plant->folder.file("set.json");
  if (runDdhost({"export", plant->standardSet}, "/dev/null").status != 0) {
    throw std::runtime_error("cannot export the module's defaults to " + plant->standardSet);
  }
  return *plant;
}

const char* engineName(Engine engine) {
  return engine == Engine::Sqlite ? "sqlite" : "postgres";
}

// `plant add`: one device and its whole data set, with a history row per
// parameter, into the plant of 10,000.
void BM_PlantAddDevice(benchmark::State& state, Engine engine) {
  Plant& plant = plantOf(engine);
  const auto store = PlantStore::open(plant.where, "bench");
  for (auto _ : state) {
    ++plant.added;
    store->addDevice({"NEW-" + std::to_string(plant.added),
                      "NEW" + std::to_string(plant.added / 100), plant.added % 100, "1.3"},
                     plant.dataSet, "plant add");
  }
  state.counters["parameters"] = static_cast<double>(plant.dataSet.size());
}

// `plant list`: every device, one row at a time.
void BM_PlantList(benchmark::State& state, Engine engine) {
  Plant& plant = plantOf(engine);
  const auto store = PlantStore::open(plant.where, "bench");
  long long listed = 0;
  for (auto _ : state) {
    listed = 0;
    store->listWidths(std::nullopt);
    store->listDevices(std::nullopt, [&listed](const host::plant::PlantDevice& device) {
      benchmark::DoNotOptimize(device.tag.data());
      ++listed;
    });
  }
  state.counters["devices"] = static_cast<double>(listed);
}

// `plant history TAG`: one device's 100 rows among 1,000,000.
void BM_PlantHistoryOfOneDevice(benchmark::State& state, Engine engine) {
  Plant& plant = plantOf(engine);
  const auto store = PlantStore::open(plant.where, "bench");
  long long rows = 0;
  for (auto _ : state) {
    rows = 0;
    store->history("PLANT-05000", std::nullopt, [&rows](const host::plant::HistoryRow& row) {
      benchmark::DoNotOptimize(row.id);
      ++rows;
    });
  }
  state.counters["rows"] = static_cast<double>(rows);
}

// `ddhost plant compare --against set.json`: every device's data set (220
// parameters each) against the module's defaults, the whole process, its
// report to a file; one device in ten differs. Peak memory is the
// process's.
void BM_PlantCompareAgainst(benchmark::State& state, Engine engine) {
  Plant& plant = plantOf(engine);
  const std::string report = plant.folder.file("compare.json");
  long peak = 0;
  for (auto _ : state) {
    const ProcessRun run = runDdhost(
        {"--plant", plant.where, "--json", "plant", "compare", "--against", plant.standardSet},
        report);
    if (run.status != 1) {  // 1: some devices differ
      state.SkipWithError("plant compare --against did not run as expected");
      break;
    }
    peak = std::max(peak, run.peakKilobytes);
  }
  state.counters["peakMB"] = static_cast<double>(peak) / 1024.0;
  state.counters["devices"] = kDevices + plant.added;
}

void registerAll() {
  for (const Engine engine : {Engine::Sqlite, Engine::Postgres}) {
    const std::string name = engineName(engine);
    benchmark::RegisterBenchmark(("BM_PlantAddDevice/" + name).c_str(), BM_PlantAddDevice, engine)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(50);
    benchmark::RegisterBenchmark(("BM_PlantList/" + name).c_str(), BM_PlantList, engine)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_PlantHistoryOfOneDevice/" + name).c_str(),
                                 BM_PlantHistoryOfOneDevice, engine)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_PlantCompareAgainst/" + name).c_str(), BM_PlantCompareAgainst,
                                 engine)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  }
}

const bool registered = (registerAll(), true);

}  // namespace

BENCHMARK_MAIN();

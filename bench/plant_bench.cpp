// The plant database at plant scale, on SQLite and on a PostgreSQL server of
// the benchmark's own (tests/plant/postgres_server.h): adding a device with
// its data set to a plant of 10,000, listing the 10,000 devices (streamed),
// and the history of one device among 1,000,000 history rows.
//
// The 10,000 devices and the history rows are made once per engine with
// bulk SQL (the set-up is not what is measured); every measured operation
// goes through PlantStore as the commands do. DD_PLANT_BENCH_KEEP=DIR keeps
// the SQLite database there for peak-memory runs of `ddhost plant list`.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <map>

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

// One plant per engine for the whole run, made on first use.
struct Plant {
  identity_test::TempDir folder;
  std::string where;
  std::vector<std::pair<std::string, std::string>> dataSet;  // the module's defaults
  int added = 0;
};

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
  const auto store = PlantStore::open(plant->where, "bench");
  host::plant::SqlTransaction bulk(store->connection(), host::plant::SqlTransaction::Write);
  store->connection().executeScript(bulkSql(engine));
  bulk.commit();
  if (engine == Engine::Postgres) store->connection().executeScript("ANALYZE");
  ddbench::OpenSession session;
  plant->dataSet = host::plant::dataSetOf(session.session().values());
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
  }
}

const bool registered = (registerAll(), true);

}  // namespace

BENCHMARK_MAIN();

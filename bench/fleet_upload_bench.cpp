// plant upload --all with --bus-timing pa on 8 segments: the whole command's
// wall time against the busiest segment's modelled time on the wire. The
// segments run side by side, so the wall time should stay near the busiest
// segment's bus time (target: within 1.1x); what the host adds on top (its
// start, a run of ddhost per device, the database) shows as the ratio.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

constexpr int kSegments = 8;

std::string quoted(const std::string& text) {
  return "'" + text + "'";
}

class Plant {
 public:
  explicit Plant(int devicesPerSegment) {
    folder_ =
        std::filesystem::temp_directory_path() /
        ("fleet_bench_" + std::to_string(::getpid()) + "_" + std::to_string(devicesPerSegment));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    for (int segment = 1; segment <= kSegments; ++segment) {
      for (int address = 1; address <= devicesPerSegment; ++address) {
        run("plant add LS-" + std::to_string(segment) + "-" + std::to_string(address) +
            " --segment " + std::to_string(segment) + " --address " + std::to_string(address));
      }
    }
  }
  ~Plant() { std::filesystem::remove_all(folder_); }

  // ddhost --plant DB --bus DIR ARGUMENTS > out.json; its status.
  int run(const std::string& arguments) {
    const std::string line = "cd " + quoted(folder_.string()) + " && " + quoted(DD_HOST_PATH) +
                             " --module " + quoted(DD_MODULE_PATH) +
                             " --plant plant.db --bus bus " + arguments + " >out.json 2>/dev/null";
    return std::system(line.c_str());
  }
  nlohmann::json output() const {
    std::ifstream in(folder_ / "out.json");
    return nlohmann::json::parse(in);
  }
  void clearBus() { std::filesystem::remove_all(folder_ / "bus"); }

 private:
  std::filesystem::path folder_;
};

void fleetUploadPa(benchmark::State& state) {
  Plant plant(static_cast<int>(state.range(0)));
  double wall = 0, busiest = 0;
  for (auto _ : state) {
    plant.clearBus();  // factory-new devices each time: the same exchanges
    const auto start = std::chrono::steady_clock::now();
    const int status = plant.run("--bus-timing pa --json plant upload --all");
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    if (status != 0) {
      state.SkipWithError("plant upload --all failed");
      return;
    }
    double most = 0;
    const nlohmann::json result = plant.output();
    for (const auto& segment : result["segments"]) {
      most = std::max(most, segment["busSeconds"].get<double>());
    }
    wall = seconds;
    busiest = most;
  }
  state.counters["wall_s"] = wall;
  state.counters["busiest_segment_bus_s"] = busiest;
  state.counters["ratio"] = busiest > 0 ? wall / busiest : 0;
}

BENCHMARK(fleetUploadPa)
    ->Arg(1)
    ->Arg(4)
    ->Arg(16)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// A full read of every parameter of the simulated device through the host's
// path (DeviceAccess: request PDU, device, response checked, record decoded
// into the value store), against the floor: the same bytes moved by memcpy.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "host/core/device_access.h"
#include "host/core/local_device.h"
#include "host/core/session.h"

namespace {

// One module session, one device, one DeviceAccess for every run.
struct Bench {
  Bench() : session(DD_MODULE_PATH, trace), access(session, device.channel()) {
    session.open();
    for (const host::CommandRelation& relation : session.relations()) {
      if (relation.reply.empty()) continue;
      const host::ItemEntry* command = session.find(relation.command);
      const host::CommandOutcome outcome = access.execute(*command);  // directory read here
      if (outcome.error) continue;
      commands.push_back(command);
      lengths.push_back(outcome.response.size() - 4);
      bytes += lengths.back();
    }
  }
  host::Trace trace;
  host::Session session;
  host::LocalDevice device;
  host::DeviceAccess access;
  std::vector<const host::ItemEntry*> commands;
  std::vector<size_t> lengths;  // of each command's record
  size_t bytes = 0;
};

Bench& bench() {
  static Bench instance;
  return instance;
}

void BM_HostReadsEveryParameter(benchmark::State& state) {
  Bench& b = bench();
  for (auto _ : state) {
    for (const host::ItemEntry* command : b.commands) {
      benchmark::DoNotOptimize(b.access.execute(*command));
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * b.bytes));
  state.counters["commands"] = static_cast<double>(b.commands.size());
}
BENCHMARK(BM_HostReadsEveryParameter);

void BM_MemcpyFloor(benchmark::State& state) {
  Bench& b = bench();
  // The device's records as one block, copied record by record.
  std::vector<unsigned char> source(b.bytes, 0x5A);
  std::vector<unsigned char> target(b.bytes);
  for (auto _ : state) {
    size_t at = 0;
    for (const size_t length : b.lengths) {
      std::memcpy(target.data() + at, source.data() + at, length);
      at += length;
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * b.bytes));
}
BENCHMARK(BM_MemcpyFloor);

}  // namespace

BENCHMARK_MAIN();

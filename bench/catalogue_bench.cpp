// Loading the module, Init and the catalogue: ddhost's session against the
// floor of a host that only keeps a copy of every item.
#include "bench/support/bench_support.h"
#include "examples/minimal_host/minimal_host.h"
#include "host/core/module_loader.h"

namespace {

void sessionOpen(benchmark::State& state) {
  for (auto _ : state) {
    host::Trace trace;
    host::Session session(ddbench::modulePath(), trace);
    session.open();
    benchmark::DoNotOptimize(session.items().data());
  }
}

void floorOpen(benchmark::State& state) {
  for (auto _ : state) {
    host::ModuleLoader loader(ddbench::modulePath());
    example::MinimalHost keeping;
    std::unique_ptr<AttributeCalculationInterface> calculation(loader.getAttributeCalculation());
    calculation->Init(&keeping);
    calculation->BuildCatalogue();
    calculation->Exit();
    benchmark::DoNotOptimize(keeping.items.data());
  }
}

DD_BENCHMARK(sessionOpen);
DD_BENCHMARK(floorOpen);

}  // namespace

BENCHMARK_MAIN();

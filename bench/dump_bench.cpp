// `ddhost --json dump` in one process: every item calculated with its
// validity and written as the one JSON document, on an open session.
#include <sstream>

#include "bench/support/bench_support.h"
#include "host/core/json_output.h"

namespace {

void dumpJson(benchmark::State& state) {
  static ddbench::OpenSession open;
  size_t bytes = 0;
  for (auto _ : state) {
    std::ostringstream out;
    host::writeDumpJson(open.session(), out);
    bytes = out.view().size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

DD_BENCHMARK(dumpJson);

}  // namespace

BENCHMARK_MAIN();

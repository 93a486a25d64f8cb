// What every benchmark of the module and the host shares: the module under
// test, an open ddhost session, the items by kind and a fixed iteration count
// for instruction counting.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "host/core/session.h"

namespace ddbench {

// The module built beside the benchmarks.
std::string modulePath();

// A ddhost session on the module, opened, trace off, values seeded.
class OpenSession {
 public:
  OpenSession();
  host::Session& session() { return *session_; }
  // The catalogue's items of one kind (all items for kind -1), in ItemId order.
  std::vector<const host::ItemEntry*> items(int kindCode = -1) const;

 private:
  host::Trace trace_;
  std::unique_ptr<host::Session> session_;
};

// One calculated object per item, as reference data for the hand-built floor.
std::vector<std::unique_ptr<CDDObject>> calculatedObjects(
    host::Session& session, const std::vector<const host::ItemEntry*>& items);

// Microseconds, and with DD_BENCH_ITERATIONS=N exactly N iterations in one
// run: `make bench` runs each benchmark twice under callgrind with different
// counts and takes the difference, which leaves out loading and set-up.
void configure(benchmark::internal::Benchmark* benchmark);

}  // namespace ddbench

#define DD_BENCHMARK(function) BENCHMARK(function)->Apply(ddbench::configure)

// Heap use of a full pass: allocations and bytes per item, and the check that
// nothing grows over 100 passes in one process. Every operator new of the
// process (module and object library included) is counted here.
#include <malloc.h>

#include <cstdlib>
#include <new>

#include "bench/support/bench_support.h"

namespace {

struct HeapCounters {
  size_t allocations = 0;
  size_t bytes = 0;
  long long live = 0;  // bytes held now, as the allocator sized them
};
HeapCounters heap;

void* counted(size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  ++heap.allocations;
  heap.bytes += size;
  heap.live += static_cast<long long>(malloc_usable_size(p));
  return p;
}

void released(void* p) noexcept {
  if (p == nullptr) return;
  heap.live -= static_cast<long long>(malloc_usable_size(p));
  std::free(p);
}

}  // namespace

void* operator new(size_t size) {
  return counted(size);
}
void* operator new[](size_t size) {
  return counted(size);
}
void operator delete(void* p) noexcept {
  released(p);
}
void operator delete[](void* p) noexcept {
  released(p);
}
void operator delete(void* p, size_t) noexcept {
  released(p);
}
void operator delete[](void* p, size_t) noexcept {
  released(p);
}

namespace {

ddbench::OpenSession& fixture() {
  static ddbench::OpenSession open;
  return open;
}

void onePass(host::Session& session, const std::vector<const host::ItemEntry*>& items,
             bool withValidity) {
  for (const host::ItemEntry* item : items) {
    std::unique_ptr<CDDObject> object = session.calculate(*item);
    benchmark::DoNotOptimize(object.get());
    if (withValidity && session.hasValidity(*item)) {
      benchmark::DoNotOptimize(session.validity(*item));
    }
  }
}

void allocationsPerItem(benchmark::State& state, bool withValidity) {
  host::Session& session = fixture().session();
  const auto items = fixture().items();
  const HeapCounters before = heap;
  for (auto _ : state) onePass(session, items, withValidity);
  const double itemsDone = static_cast<double>(state.iterations()) * items.size();
  state.counters["allocs_per_item"] = (heap.allocations - before.allocations) / itemsDone;
  state.counters["bytes_per_item"] = (heap.bytes - before.bytes) / itemsDone;
}

// Live bytes after one pass and after 100 more: a host that keeps something
// of every pass shows it here.
void growthOver100Passes(benchmark::State& state) {
  host::Session& session = fixture().session();
  const auto items = fixture().items();
  long long growth = 0;
  for (auto _ : state) {
    onePass(session, items, true);
    const long long afterFirst = heap.live;
    for (int pass = 0; pass < 100; ++pass) onePass(session, items, true);
    growth = heap.live - afterFirst;
  }
  state.counters["growth_bytes"] = static_cast<double>(growth);
  if (growth != 0) state.SkipWithError("the heap grew over 100 passes");
}

BENCHMARK_CAPTURE(allocationsPerItem, pass_validity, true)->Apply(ddbench::configure);
BENCHMARK_CAPTURE(allocationsPerItem, pass, false)->Apply(ddbench::configure);
BENCHMARK(growthOver100Passes)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

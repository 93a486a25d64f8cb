// A full pass over the device's items through ddhost's session, with and
// without the validity answers, per kind, and the hand-built floor: the same
// objects built through the object library's own operations.
#include "bench/support/bench_support.h"
#include "tests/support/hand_built_items.h"

namespace {

// One session for every benchmark in this process, opened on the first call; each benchmark calls
// it before its timed loop, so loading the module and opening stay outside the measurement.
ddbench::OpenSession& fixture() {
  static ddbench::OpenSession open;
  return open;
}

// Each iteration calculates every chosen item; the object is destroyed at the end of each step, so
// its freeing is timed as well. Validity is asked only for items that report having it.
void modulePass(benchmark::State& state, int kindCode, bool withValidity) {
  host::Session& session = fixture().session();
  const auto items = fixture().items(kindCode);
  for (auto _ : state) {
    for (const host::ItemEntry* item : items) {
      std::unique_ptr<CDDObject> object = session.calculate(*item);
      benchmark::DoNotOptimize(object.get());
      if (withValidity && session.hasValidity(*item)) {
        benchmark::DoNotOptimize(session.validity(*item));
      }
    }
  }
  // Items per second come from iterations times items: 20 iterations over 150 items report 3,000
  // items.
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(items.size()));
}

// The reference objects are calculated by the session once, before the timed loop, so only the
// rebuilding from them is measured, never the module's calculation.
void handBuilt(benchmark::State& state, int kindCode) {
  const auto references =
      ddbench::calculatedObjects(fixture().session(), fixture().items(kindCode));
  for (auto _ : state) {
    for (const auto& reference : references) {
      std::unique_ptr<CDDObject> object = handbuilt::rebuild(*reference);
      benchmark::DoNotOptimize(object.get());
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(references.size()));
}

// Any negative kind makes OpenSession::items return every item.
constexpr int kAll = -1;

// Each kind is measured by a module pass and by the hand-built floor under the same suffix; only
// the set of all items is also measured with the validity answers.
BENCHMARK_CAPTURE(modulePass, all_validity, kAll, true)->Apply(ddbench::configure);
BENCHMARK_CAPTURE(modulePass, all, kAll, false)->Apply(ddbench::configure);
BENCHMARK_CAPTURE(handBuilt, all, kAll)->Apply(ddbench::configure);
BENCHMARK_CAPTURE(modulePass, variables, DDKIND_VARIABLE, false)->Apply(ddbench::configure);
BENCHMARK_CAPTURE(handBuilt, variables, DDKIND_VARIABLE)->Apply(ddbench::configure);
BENCHMARK_CAPTURE(modulePass, commands, DDKIND_COMMAND, false)->Apply(ddbench::configure);
BENCHMARK_CAPTURE(handBuilt, commands, DDKIND_COMMAND)->Apply(ddbench::configure);
BENCHMARK_CAPTURE(modulePass, menus, DDKIND_MENU, false)->Apply(ddbench::configure);
BENCHMARK_CAPTURE(handBuilt, menus, DDKIND_MENU)->Apply(ddbench::configure);
BENCHMARK_CAPTURE(modulePass, methods, DDKIND_METHOD, false)->Apply(ddbench::configure);
BENCHMARK_CAPTURE(handBuilt, methods, DDKIND_METHOD)->Apply(ddbench::configure);
BENCHMARK_CAPTURE(modulePass, collections, DDKIND_COLLECTION, false)->Apply(ddbench::configure);
BENCHMARK_CAPTURE(handBuilt, collections, DDKIND_COLLECTION)->Apply(ddbench::configure);

}  // namespace

BENCHMARK_MAIN();

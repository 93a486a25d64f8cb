/*
 * Opens the module's session once per fixture and hands out its items, reference objects and
 * benchmark settings. Item pointers point into the session's own catalogue, so they stay valid
 * only while that OpenSession lives.
 */
#include "bench/support/bench_support.h"

#include <algorithm>
#include <cstdlib>

namespace ddbench {

std::string modulePath() {
  const char* path = std::getenv("DD_MODULE");
  // An unset or empty DD_MODULE falls back to the module built beside the benchmarks.
  return path != nullptr && *path != '\0' ? path : DD_MODULE_PATH;
}

// trace_ is declared before session_, so it exists before the session that is given it.
OpenSession::OpenSession() : session_(std::make_unique<host::Session>(modulePath(), trace_)) {
  session_->open();
  // Asking for the values here computes the defaults now, not in the first measured iteration.
  session_->values();  // the defaults, before any measurement
}

std::vector<const host::ItemEntry*> OpenSession::items(int kindCode) const {
  std::vector<const host::ItemEntry*> chosen;
  for (const host::ItemEntry& item : session_->items()) {
    if (kindCode < 0 || item.kindCode == kindCode) chosen.push_back(&item);
  }
  // Sorting by id gives the same order on every run, whatever order the catalogue holds.
  std::sort(chosen.begin(), chosen.end(),
            [](const host::ItemEntry* a, const host::ItemEntry* b) { return a->id < b->id; });
  return chosen;
}

std::vector<std::unique_ptr<CDDObject>> calculatedObjects(
    host::Session& session, const std::vector<const host::ItemEntry*>& items) {
  std::vector<std::unique_ptr<CDDObject>> objects;
  objects.reserve(items.size());
  for (const host::ItemEntry* item : items) objects.push_back(session.calculate(*item));
  return objects;
}

void configure(benchmark::internal::Benchmark* benchmark) {
  benchmark->Unit(benchmark::kMicrosecond);
  if (const char* count = std::getenv("DD_BENCH_ITERATIONS")) {
    // A non-numeric count parses as 0 and, like any count of zero or less, leaves the library to
    // choose the iterations.
    const long iterations = std::strtol(count, nullptr, 10);
    if (iterations > 0) benchmark->Iterations(iterations);
  }
}

}  // namespace ddbench

// ddhost serve's server time for what a person waits on: the first page
// (identity, the offline tree, the first tab's values) and one parameter
// edit on the device through the edit cycle (write, read back, refresh) and
// the online view of it, over loopback HTTP against the simulated device.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <memory>

#include "bench/support/served.h"

namespace {

using ddbench::Served;

void expectOk(const httplib::Result& result, benchmark::State& state) {
  if (!result || result->status != 200) state.SkipWithError("request failed");
}

// A client as a browser's tab is: one kept-alive connection, no Nagle delay.
std::unique_ptr<httplib::Client> pageClient(const Served& served) {
  auto client = served.client();
  client->set_tcp_nodelay(true);
  return client;
}

void BM_FirstPageLoad(benchmark::State& state) {
  Served served;
  const auto client = pageClient(served);
  const httplib::Headers& headers = served.headers();
  for (auto _ : state) {
    expectOk(client->Get("/", headers), state);
    expectOk(client->Get("/app.js", headers), state);
    expectOk(client->Get("/api/identity", headers), state);
    expectOk(client->Get("/api/menus/DTM_Offline_menu", headers), state);
    expectOk(client->Get("/api/values?names=trans1_DI_value,trans1_frequency_act_base", headers),
             state);
  }
}
BENCHMARK(BM_FirstPageLoad)->Unit(benchmark::kMillisecond);

void BM_ParameterEditRoundTrip(benchmark::State& state) {
  Served served;
  const auto client = pageClient(served);
  const httplib::Headers& headers = served.headers();
  const char* values[] = {R"({"value": "2.5", "target": "device"})",
                          R"({"value": "3", "target": "device"})"};
  size_t turn = 0;
  for (auto _ : state) {
    expectOk(client->Put("/api/values/trans1_time_delay_cover", headers, values[turn++ % 2],
                         "application/json"),
             state);
    expectOk(client->Get("/api/values?names=trans1_time_delay_cover&online=1", headers), state);
  }
}
BENCHMARK(BM_ParameterEditRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// ddhost serve's server time for what a person waits on: the first page
// (identity, the offline tree, the first tab's values) and one parameter
// edit on the device through the edit cycle (write, read back, refresh) and
// the online view of it, over loopback HTTP against the simulated device.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <memory>

#include "host/core/session.h"
#include "host/core/trace.h"
#include "host/web/web_host.h"
#include "host/web/web_server.h"

namespace {

struct Served {
  Served() : session(DD_MODULE_PATH, trace) {
    session.open();
    host = std::make_unique<host::web::WebHost>(session, host::HostSettings{},
                                                host::web::WebHost::Files{});
    host::web::ServerOptions options;
    options.token = "bench";
    server = std::make_unique<host::web::WebServer>(*host, session, options);
    client = std::make_unique<httplib::Client>("127.0.0.1", server->start());
    client->set_keep_alive(true);
    client->set_tcp_nodelay(true);
  }
  ~Served() {
    host->shutdown();
    server->stop();
  }
  void expect(const httplib::Result& result, benchmark::State& state) {
    if (!result || result->status != 200) state.SkipWithError("request failed");
  }
  host::Trace trace;
  host::Session session;
  std::unique_ptr<host::web::WebHost> host;
  std::unique_ptr<host::web::WebServer> server;
  std::unique_ptr<httplib::Client> client;
  const httplib::Headers headers{{"X-DDHost-Token", "bench"}};
};

void BM_FirstPageLoad(benchmark::State& state) {
  Served served;
  for (auto _ : state) {
    served.expect(served.client->Get("/", served.headers), state);
    served.expect(served.client->Get("/app.js", served.headers), state);
    served.expect(served.client->Get("/api/identity", served.headers), state);
    served.expect(served.client->Get("/api/menus/DTM_Offline_menu", served.headers), state);
    served.expect(served.client->Get("/api/values?names=trans1_DI_value,trans1_frequency_act_base",
                                     served.headers),
                  state);
  }
}
BENCHMARK(BM_FirstPageLoad)->Unit(benchmark::kMillisecond);

void BM_ParameterEditRoundTrip(benchmark::State& state) {
  Served served;
  const char* values[] = {R"({"value": "2.5", "target": "device"})",
                          R"({"value": "3", "target": "device"})"};
  size_t turn = 0;
  for (auto _ : state) {
    served.expect(served.client->Put("/api/values/trans1_time_delay_cover", served.headers,
                                     values[turn++ % 2], "application/json"),
                  state);
    served.expect(
        served.client->Get("/api/values?names=trans1_time_delay_cover&online=1", served.headers),
        state);
  }
}
BENCHMARK(BM_ParameterEditRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// ddhost serve with many pages open online, each as the page behaves: a long
// poll of the job state (/api/job?wait=20000) always waiting, and the values
// of its first online tab read every 3 s. Beside them a probe reads the same
// values in a loop: its p50 and p99, and the longest of all value requests,
// are what a person at one more page would feel. A burst of requests on new
// connections shows what the listen backlog lets through. Loopback only;
// every loop ends after a fixed time.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/served.h"

namespace {

using Clock = std::chrono::steady_clock;
using ddbench::Served;
using nlohmann::json;

constexpr auto kRefresh = std::chrono::seconds(3);
constexpr auto kSettle = std::chrono::seconds(4);  // every page has started and refreshed
constexpr auto kProbing = std::chrono::seconds(9);
constexpr auto kProbePause = std::chrono::milliseconds(20);

// A client as an open page has: kept alive, and waiting out a long poll.
std::unique_ptr<httplib::Client> pageClient(const Served& served) {
  auto client = served.client();
  client->set_read_timeout(30, 0);
  return client;
}

// Request times in milliseconds, from many threads.
class Latencies {
 public:
  void add(double ms) {
    std::lock_guard lock(mutex_);
    ms_.push_back(ms);
  }
  void failed() { ++failed_; }
  void report(benchmark::State& state, const std::string& prefix) {
    std::lock_guard lock(mutex_);
    std::sort(ms_.begin(), ms_.end());
    const auto at = [&](double q) {
      return ms_.empty() ? 0.0 : ms_[std::min(ms_.size() - 1, static_cast<size_t>(q * ms_.size()))];
    };
    state.counters[prefix + "p50_ms"] = at(0.50);
    state.counters[prefix + "p99_ms"] = at(0.99);
    state.counters[prefix + "max_ms"] = ms_.empty() ? 0.0 : ms_.back();
    state.counters[prefix + "requests"] = static_cast<double>(ms_.size());
    state.counters[prefix + "failed"] = failed_.load();
  }

 private:
  std::mutex mutex_;
  std::vector<double> ms_;
  std::atomic<int> failed_{0};
};

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void collectVariables(const json& menu, std::vector<std::string>& names) {
  for (const json& item : menu.value("items", json::array())) {
    if (item.value("kind", "") == "variable") names.push_back(item["name"]);
    if (item.value("kind", "") == "menu") collectVariables(item, names);
  }
}

// What the online view's first tab refreshes, as the page asks for it.
std::string refreshPath(const Served& served) {
  const auto reply = pageClient(served)->Get("/api/menus/DTM_Online_menu", served.headers());
  if (!reply || reply->status != 200) return {};
  const json menu = json::parse(reply->body);
  std::vector<std::string> names;
  for (const json& item : menu["items"]) {
    if (item.value("kind", "") != "menu") continue;
    collectVariables(item, names);
    break;
  }
  std::string path = "/api/values?online=1&names=";
  for (size_t i = 0; i < names.size(); ++i) path += (i ? "," : "") + names[i];
  return path;
}

void BM_OpenOnlinePages(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Served served;
    const std::string refresh = refreshPath(served);
    if (refresh.empty()) return state.SkipWithError("no online menu");
    std::mutex stopMutex;
    std::condition_variable stopping;
    std::atomic<bool> running{true};
    Latencies pageRequests, probe;
    std::vector<std::thread> threads;
    const auto begun = Clock::now();
    for (int p = 0; p < pages; ++p) {
      threads.emplace_back([&] {  // the page's long poll
        auto client = pageClient(served);
        uint64_t since = 0;
        while (running) {
          const auto r =
              client->Get(("/api/job?since=" + std::to_string(since) + "&wait=20000").c_str(),
                          served.headers());
          if (!r || r->status != 200) break;
          since = json::parse(r->body)["version"].get<uint64_t>();
        }
      });
      threads.emplace_back([&, p] {  // its 3-second refresh, pages spread over the period
        auto client = pageClient(served);
        auto next = begun + std::chrono::duration_cast<Clock::duration>(kRefresh) * p / pages;
        std::unique_lock lock(stopMutex);
        while (!stopping.wait_until(lock, next, [&] { return !running; })) {
          lock.unlock();
          const auto start = Clock::now();
          const auto r = client->Get(refresh.c_str(), served.headers());
          if (r && r->status == 200)
            pageRequests.add(millisecondsSince(start));
          else if (running)
            pageRequests.failed();
          next = start + kRefresh;
          lock.lock();
        }
      });
    }
    std::this_thread::sleep_for(kSettle);
    auto client = pageClient(served);
    const auto probeEnd = Clock::now() + kProbing;
    while (Clock::now() < probeEnd) {
      const auto start = Clock::now();
      const auto r = client->Get(refresh.c_str(), served.headers());
      if (r && r->status == 200)
        probe.add(millisecondsSince(start));
      else
        probe.failed();
      std::this_thread::sleep_for(kProbePause);
    }
    {
      std::lock_guard lock(stopMutex);
      running = false;
    }
    stopping.notify_all();
    served.stop();  // answers the parked polls
    for (std::thread& t : threads) t.join();
    probe.report(state, "probe_");
    pageRequests.report(state, "pages_");
    state.counters["open_pages"] = pages;
  }
}
BENCHMARK(BM_OpenOnlinePages)
    ->Arg(1)
    ->Arg(12)
    ->Arg(50)
    ->Arg(200)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// Many clients at once, each request on a new connection: none may wait for
// a connection attempt to be retried.
void BM_NewConnectionBurst(benchmark::State& state) {
  constexpr int kClients = 16;
  constexpr int kEach = 100;
  for (auto _ : state) {
    Served served;
    Latencies requests;
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
      clients.emplace_back([&] {
        for (int i = 0; i < kEach; ++i) {
          httplib::Client once("127.0.0.1", served.port());
          const auto start = Clock::now();
          const auto r = once.Get("/api/language", served.headers());
          if (r && r->status == 200)
            requests.add(millisecondsSince(start));
          else
            requests.failed();
        }
      });
    }
    for (std::thread& c : clients) c.join();
    requests.report(state, "");
  }
}
BENCHMARK(BM_NewConnectionBurst)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

// The HTTP transport of `ddhost serve`: one event loop (libmicrohttpd on
// epoll) holds every connection, so an idle or slow connection and a page
// waiting for news cost no thread. Handlers run on two small worker pools:
// one for the requests that work with the session (they take turns on its
// lock anyway), one for the quick ones (files, job state, answers, aborts),
// so an abort is never queued behind requests waiting for a transfer. A
// handler may defer its answer (a long poll): the connection is parked and
// one notifier answers it when its news arrives or its time is up.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace host::web {

struct HttpRequest {
  std::string method;                          // HEAD is served as GET
  std::string path;                            // percent-decoded, without the query
  std::map<std::string, std::string> params;   // the query's, decoded; the first of each name
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
  std::vector<std::string> matches;  // the route's groups; [0] the whole path

  bool hasParam(const std::string& name) const { return params.count(name) != 0; }
  std::string param(const std::string& name) const;
  bool hasHeader(const std::string& name) const;
  std::string header(const std::string& name) const;  // any case
};

struct HttpResponse;
// Called by the notifier on a parked request: answers `response` and
// returns true, or returns false to wait on. `last` is true at the deadline
// and when the server stops: then it must answer.
using DeferredAnswer = std::function<bool(HttpResponse& response, bool last)>;

struct HttpResponse {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain; charset=utf-8";
  std::vector<std::pair<std::string, std::string>> headers;

  void setContent(std::string content, std::string type) {
    body = std::move(content);
    contentType = std::move(type);
  }
  // Replaces a header of that name (any case).
  void setHeader(const std::string& name, const std::string& value);
  // Parks the request until `answer` answers it, at the latest at
  // `deadline`; the connection costs no thread meanwhile.
  void defer(std::chrono::steady_clock::time_point deadline, DeferredAnswer answer) {
    deferred = Deferred{deadline, std::move(answer)};
  }

  struct Deferred {
    std::chrono::steady_clock::time_point deadline;
    DeferredAnswer answer;
  };
  std::optional<Deferred> deferred;
};

using HttpHandler = std::function<void(const HttpRequest&, HttpResponse&)>;

struct HttpLimits {
  size_t maxBody = 64 * 1024;  // larger bodies are answered 413
  int listenBacklog = 1024;    // a burst of new connections is queued, not dropped
  // Connections held at once; 0: what the process's file limit allows, at
  // most 4096. Past it the connection idle longest (no request under way)
  // is closed for the new one, so idle and slow connections cannot keep
  // requests out.
  size_t maxConnections = 0;
  // A connection with nothing received for this long is closed: idle
  // keep-alive ones, and stalled requests. Parked long polls do not count.
  std::chrono::seconds idleTimeout{30};
  size_t sessionWorkers = 2;  // the session's lock lets one run at a time
  size_t quickWorkers = 2;
};

class HttpServer {
 public:
  enum class Lane { kSession, kQuick };

  explicit HttpServer(HttpLimits limits);
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;
  ~HttpServer();

  // Routes match the whole decoded path; the first match wins.
  void route(const std::string& method, const std::string& pattern, Lane lane, HttpHandler handler);
  // Runs before routing, on every request; true when it has answered.
  void setGuard(std::function<bool(const HttpRequest&, HttpResponse&)> guard);
  // Fills the body of an answer the transport composes (404, 413, 503).
  void setErrorHandler(std::function<void(HttpResponse&)> handler);
  // Headers every answer carries, a guard's refusals included.
  void setCommonHeaders(std::vector<std::pair<std::string, std::string>> headers);

  // Binds and listens; false when the address cannot be bound. Port 0 takes
  // any free one: port() tells which.
  bool bind(const std::string& host, int port);
  // Serves on the event loop's own thread.
  void start();
  // Answers the parked requests, lets the running handlers end, closes all.
  void stop();
  int port() const { return port_; }

  // Something parked requests wait for may have happened: the notifier asks
  // each of them again.
  void nudge();

  // Connections open now (for tests and benchmarks).
  size_t connectionCount() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
};

}  // namespace host::web

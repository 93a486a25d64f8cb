// `ddhost serve`: the page and the JSON API (docs/web-api.md) over one
// WebHost. Listens on loopback unless told otherwise; every API request
// carries the session token; Host and Origin must name this server.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "host/web/http_server.h"
#include "host/web/web_host.h"
#include "host/web/web_plant.h"

namespace host::web {

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 0;       // 0: any free port
  std::string token;  // empty: a random one
  std::string language = "en";
  size_t maxBody = 64 * 1024;
  size_t maxConnections = 0;  // 0: what the file limit allows (HttpLimits)
  // A plant: the server shows the plant view (read-only) and no device page.
  std::optional<PlantSource> plant;
  // With a plant: the port of a device's own page (its server started when
  // none runs); none: the plant view opens no device page.
  std::function<int(const std::string& tag)> devicePage;
};

class WebServer {
 public:
  WebServer(WebHost& host, Session& session, ServerOptions options);
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;
  ~WebServer();

  // Binds and serves on a thread of its own; UsageError when the address
  // cannot be bound. Returns the port.
  int start();
  void stop();

  int port() const { return port_; }
  const std::string& token() const { return options_.token; }
  // The address to open, with the token.
  std::string url() const;
  // How long ago the last request came.
  std::chrono::steady_clock::duration idleFor() const;

 private:
  void routes();
  void plantRoutes();
  // Wakes the parked long polls whenever the job state changes.
  void watchJobState();
  std::string languageOf(const std::string& requested) const;
  nlohmann::json identity(const std::string& language);

  WebHost& host_;
  Session& session_;
  ServerOptions options_;
  mutable std::mutex languageMutex_;  // options_.language, set by PUT /api/language
  nlohmann::json moduleInfo_;
  std::unique_ptr<HttpServer> server_;
  std::thread watcher_;
  std::mutex watchMutex_;
  std::condition_variable watchStop_;
  bool watching_ = false;
  int port_ = 0;
  std::atomic<std::chrono::steady_clock::rep> lastRequest_{
      std::chrono::steady_clock::now().time_since_epoch().count()};
};

}  // namespace host::web

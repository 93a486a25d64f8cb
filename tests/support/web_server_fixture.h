// A `ddhost serve` server on an ephemeral loopback port over a fresh
// session on the built module, and an HTTP client that carries its token.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "host/core/project_file.h"
#include "host/core/session.h"
#include "host/core/trace.h"
#include "host/web/web_host.h"
#include "host/web/web_server.h"

namespace web_test {

using nlohmann::json;

struct Reply {
  int status = 0;
  json body;
};

class ServerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    session = std::make_unique<host::Session>(DD_MODULE_PATH, trace);
    session->open();
    host::HostSettings settings;
    if (!project.empty()) settings = host::loadProject(project, *session);
    host = std::make_unique<host::web::WebHost>(*session, settings,
                                                host::web::WebHost::Files{project, deviceFile});
    host::web::ServerOptions options;
    options.token = "test-token-0123456789";
    options.plant = plant;
    options.devicePage = devicePage;
    server = std::make_unique<host::web::WebServer>(*host, *session, options);
    port = server->start();
    client = std::make_unique<httplib::Client>("127.0.0.1", port);
    client->set_read_timeout(30, 0);
  }
  void TearDown() override {
    host->shutdown();
    server->stop();
  }

  httplib::Headers headers(bool withToken = true) const {
    if (!withToken) return {};
    return {{"X-DDHost-Token", "test-token-0123456789"}};
  }

  static Reply reply(const httplib::Result& result) {
    if (!result) return {-1, nullptr};
    return {result->status, json::parse(result->body, nullptr, false)};
  }
  Reply get(const std::string& path) { return reply(client->Get(path.c_str(), headers())); }
  Reply put(const std::string& path, const json& body) {
    return reply(client->Put(path.c_str(), headers(), body.dump(), "application/json"));
  }
  Reply post(const std::string& path, const json& body = json::object()) {
    return reply(client->Post(path.c_str(), headers(), body.dump(), "application/json"));
  }

  // Polls the job until `until` holds for its state, at most ten seconds.
  template <class Until>
  json waitForJob(Until until) {
    uint64_t since = 0;
    for (int i = 0; i < 50; ++i) {
      const Reply r = get("/api/job?since=" + std::to_string(since) + "&wait=200");
      if (until(r.body["job"])) return r.body["job"];
      since = r.body["version"].get<uint64_t>();
    }
    ADD_FAILURE() << "the job never reached the awaited state";
    return nullptr;
  }

  host::Trace trace;
  std::string project;                          // set before SetUp for a server on a project file
  std::string deviceFile;                       // likewise for a device file
  std::optional<host::web::PlantSource> plant;  // likewise for the plant view
  std::function<int(const std::string&)> devicePage;  // and its device pages' ports
  std::unique_ptr<host::Session> session;
  std::unique_ptr<host::web::WebHost> host;
  std::unique_ptr<host::web::WebServer> server;
  std::unique_ptr<httplib::Client> client;
  int port = 0;
};

}  // namespace web_test

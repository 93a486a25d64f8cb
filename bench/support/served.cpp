/*
 * Builds in order a session on the module, the web host over it and a server holding the same
 * token the clients' headers carry, started on the port it returns. stop runs once, whoever calls
 * it first.
 */
#include "bench/support/served.h"

namespace ddbench {

namespace {
constexpr const char* kToken = "bench";
}  // namespace

// Both the headers and the server's options take kToken, so every client is let in.
Served::Served() : session_(DD_MODULE_PATH, trace_), headers_{{"X-DDHost-Token", kToken}} {
  session_.open();
  host_ = std::make_unique<host::web::WebHost>(session_, host::HostSettings{},
                                               host::web::WebHost::Files{});
  host::web::ServerOptions options;
  options.token = kToken;
  server_ = std::make_unique<host::web::WebServer>(*host_, session_, options);
  port_ = server_->start();
}

Served::~Served() {
  stop();
}

void Served::stop() {
  // The destructor calls this after any explicit stop; the flag makes that second call do nothing.
  if (stopped_) return;
  stopped_ = true;
  host_->shutdown();
  server_->stop();
}

std::unique_ptr<httplib::Client> Served::client() const {
  auto client = std::make_unique<httplib::Client>("127.0.0.1", port_);
  client->set_keep_alive(true);
  return client;
}

}  // namespace ddbench

// ddhost serve's server in the benchmark's own process: a session on the
// module, the web host and the server on a free loopback port, and clients
// that carry its token. Stopped when it goes out of scope.
#pragma once

#include <httplib.h>

#include <memory>

#include "host/core/session.h"
#include "host/core/trace.h"
#include "host/web/web_host.h"
#include "host/web/web_server.h"

namespace ddbench {

class Served {
 public:
  Served();
  ~Served();
  Served(const Served&) = delete;
  Served& operator=(const Served&) = delete;

  // Shuts the host down and stops the server, which answers the requests it
  // has parked; the destructor does it when nobody has.
  void stop();

  int port() const { return port_; }
  // What every request sends to be let in.
  const httplib::Headers& headers() const { return headers_; }
  // A new keep-alive client of the server.
  std::unique_ptr<httplib::Client> client() const;

 private:
  host::Trace trace_;
  host::Session session_;
  std::unique_ptr<host::web::WebHost> host_;
  std::unique_ptr<host::web::WebServer> server_;
  int port_ = 0;
  bool stopped_ = false;
  const httplib::Headers headers_;
};

}  // namespace ddbench

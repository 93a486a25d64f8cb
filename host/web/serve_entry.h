// The entry of `ddhost serve` in its own loadable library (ddhost_serve.so,
// next to ddhost). The HTTP library and what it pulls in (TLS, compression)
// are loaded only when a server is started, not by every other command.
#pragma once

#include <string>

#include "host/core/host_items.h"
#include "host/core/session.h"

namespace host::web {

struct ServeRequest {
  Session& session;  // open, with the project's values loaded
  const HostSettings& settings;
  std::string projectFile;  // "" for none
  std::string deviceFile;   // "" for factory data
  std::string language;
  std::string address;
  int port = 0;
  std::string plant;  // a plant database: its plant view, no device page
  std::string user;   // who asks (--user)
};

// Serves until SIGINT or SIGTERM, then ends the running job and saves.
// Returns the exit status; UsageError when the address cannot be bound.
using ServeFn = int (*)(const ServeRequest&);
inline constexpr const char* kServeEntryName = "ddhostServe";
inline constexpr const char* kServeLibraryFileName = "ddhost_serve.so";

}  // namespace host::web

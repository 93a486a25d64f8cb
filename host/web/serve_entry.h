// The entry of `ddhost serve` in its own loadable library (ddhost_serve.so,
// next to ddhost). The HTTP library and what it pulls in (TLS, compression)
// are loaded only when a server is started, not by every other command.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/core/data_set_store.h"
#include "host/core/host_items.h"
#include "host/core/session.h"
#include "host/core/simulated_bus.h"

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
  // A plant device's data set (--plant DB --tag TAG), in place of a project
  // file: the device's page, not the plant view. The server takes it over.
  std::unique_ptr<DataSetStore> dataSet = nullptr;
  // The device on its bus segment (--bus): the segment's lock, the timing.
  std::string segmentLock = "";
  BusTiming timing = BusTiming::kNone;
  std::string token = "";   // "" for a random one
  int idleExitSeconds = 0;  // stop after so long without a request; 0: never
  // The plant view: ddhost and its global options for a device of this
  // plant (without --tag), to start a device's own page.
  std::vector<std::string> deviceCommand = {};
};

// Serves until SIGINT or SIGTERM, then ends the running job and saves.
// Returns the exit status; UsageError when the address cannot be bound.
using ServeFn = int (*)(ServeRequest&);
inline constexpr const char* kServeEntryName = "ddhostServe";
inline constexpr const char* kServeLibraryFileName = "ddhost_serve.so";

}  // namespace host::web

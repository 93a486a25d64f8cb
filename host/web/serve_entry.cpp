#include "host/web/serve_entry.h"

#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <iostream>

#include "host/core/plant/plant_store.h"
#include "host/web/web_server.h"

extern "C" __attribute__((visibility("default"))) int ddhostServe(
    const host::web::ServeRequest& request) {
  using namespace host::web;
  // The signals are taken by sigwait below, not by whichever thread runs.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Each open page holds a connection or two: the server may use as many
  // files as the system lets this process have.
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) == 0) {
    const rlim_t wanted = std::min<rlim_t>(files.rlim_max, 65536);
    if (files.rlim_cur < wanted) {
      files.rlim_cur = wanted;
      setrlimit(RLIMIT_NOFILE, &files);
    }
  }

  ServerOptions serverOptions;
  if (!request.plant.empty()) {
    // A plant that cannot be opened is one line now, not an error on every page.
    const std::string user = request.user.empty() ? "plant view" : request.user;
    host::plant::PlantStore::open(request.plant, user);
    serverOptions.plant = PlantSource{request.plant, user};
  }
  WebHost host(request.session, request.settings, {request.projectFile, request.deviceFile});
  serverOptions.host = request.address;
  serverOptions.port = request.port;
  serverOptions.language = request.language;
  WebServer server(host, request.session, serverOptions);
  server.start();
  std::cout << "ddhost serve: open " << server.url() << "\n"
            << "ddhost serve: Ctrl-C ends it" << std::endl;
  int signal = 0;
  sigwait(&stopSignals, &signal);
  std::cerr << "ddhost serve: stopping" << std::endl;
  host.shutdown();
  server.stop();
  return 0;
}

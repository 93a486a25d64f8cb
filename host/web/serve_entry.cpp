#include "host/web/serve_entry.h"

#include <pthread.h>
#include <signal.h>

#include <iostream>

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

  WebHost host(request.session, request.settings, {request.projectFile, request.deviceFile});
  ServerOptions serverOptions;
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

#include "host/web/serve_entry.h"

#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <iostream>

#include "host/core/plant/plant_store.h"
#include "host/web/device_pages_posix.h"
#include "host/web/web_security.h"
#include "host/web/web_server.h"

extern "C" __attribute__((visibility("default"))) int ddhostServe(
    host::web::ServeRequest& request) {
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
  serverOptions.token = request.token.empty() ? randomToken() : request.token;
  // A device's own page opened from the plant view stops when nobody has
  // asked it anything for so long (no page open).
  constexpr int kDevicePageIdleSeconds = 600;
  std::unique_ptr<DevicePages> devicePages;
  const bool plantView = !request.plant.empty() && !request.dataSet;
  if (plantView) {
    // A plant that cannot be opened is one line now, not an error on every page.
    const std::string user = request.user.empty() ? "plant view" : request.user;
    host::plant::PlantStore::open(request.plant, user);
    serverOptions.plant = PlantSource{request.plant, user};
    if (!request.deviceCommand.empty()) {
      devicePages = std::make_unique<DevicePages>(request.deviceCommand, request.address,
                                                  serverOptions.token, kDevicePageIdleSeconds);
      serverOptions.devicePage = [&pages = *devicePages](const std::string& tag) {
        return pages.open(tag);
      };
    }
  }
  const WebHost::Files deviceFiles{request.projectFile, request.deviceFile, request.segmentLock,
                                   request.timing};
  std::unique_ptr<WebHost> owned =
      request.dataSet ? std::make_unique<WebHost>(request.session, request.settings,
                                                  std::move(request.dataSet), deviceFiles)
                      : std::make_unique<WebHost>(request.session, request.settings, deviceFiles);
  WebHost& host = *owned;
  serverOptions.host = request.address;
  serverOptions.port = request.port;
  serverOptions.language = request.language;
  WebServer server(host, request.session, serverOptions);
  server.start();
  std::cout << "ddhost serve: open " << server.url() << "\n"
            << "ddhost serve: Ctrl-C ends it" << std::endl;
  for (;;) {
    timespec turn{1, 0};
    const int signal = sigtimedwait(&stopSignals, nullptr, &turn);
    if (signal == SIGINT || signal == SIGTERM) break;
    const bool idle = request.idleExitSeconds > 0 &&
                      server.idleFor() >= std::chrono::seconds(request.idleExitSeconds) &&
                      !host.jobRunning();
    if (idle) {
      std::cerr << "ddhost serve: no request for " << request.idleExitSeconds << " s" << std::endl;
      break;
    }
  }
  std::cerr << "ddhost serve: stopping" << std::endl;
  host.shutdown();
  server.stop();
  return 0;
}

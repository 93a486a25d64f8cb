// ddhost serve: the device's user interface in a browser. Starts the web
// server over this session, prints the address to open and runs until
// SIGINT or SIGTERM; then ends the running job and saves the project
// (--project) and the device's memory (--device-file).
#include <pthread.h>
#include <signal.h>

#include <iostream>

#include "host/cli/command.h"
#include "host/web/web_server.h"

namespace host {
namespace {

std::string listen = "127.0.0.1:8765";

// "HOST:PORT", "[V6]:PORT" or ":PORT" (loopback).
std::pair<std::string, int> listenAddress(const std::string& text) {
  const auto colon = text.rfind(':');
  if (colon == std::string::npos)
    throw UsageError("--listen expects HOST:PORT, got '" + text + "'");
  std::string host = text.substr(0, colon);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  if (host.empty()) host = "127.0.0.1";
  int port = -1;
  try {
    size_t used = 0;
    port = std::stoi(text.substr(colon + 1), &used);
    if (used != text.size() - colon - 1) port = -1;
  } catch (const std::exception&) {
  }
  if (port < 0 || port > 65535)
    throw UsageError("--listen: '" + text.substr(colon + 1) + "' is no port");
  return {host, port};
}

int runServe(CommandContext& ctx) {
  const auto [address, port] = listenAddress(listen);
  // The signals are taken by sigwait below, not by whichever thread runs.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  web::WebHost host(ctx.session, ctx.settings, {ctx.options.projectFile, ctx.options.deviceFile});
  web::ServerOptions serverOptions;
  serverOptions.host = address;
  serverOptions.port = port;
  serverOptions.language = ctx.options.language;
  web::WebServer server(host, ctx.session, serverOptions);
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

const CommandRegistrar registrar{
    {"serve", "the device's user interface in a browser",
     [](CLI::App& sub) {
       sub.add_option("--listen", listen,
                      "HOST:PORT to listen on (default 127.0.0.1:8765; 0 picks a free port)");
     },
     runServe, false, true}};

}  // namespace
}  // namespace host

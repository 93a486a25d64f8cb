// ddhost serve: the device's user interface in a browser. Starts the web
// server over this session, prints the address to open and runs until
// SIGINT or SIGTERM; then ends the running job and saves the project
// (--project) and the device's memory (--device-file). The server lives in
// ddhost_serve.so, loaded only here.
#include <cstdlib>
#include <filesystem>

#include "host/cli/command.h"
#include "host/cli/command_options.h"
#include "host/cli/device_command.h"
#include "host/core/shared_library.h"
#include "host/web/device_pages_posix.h"
#include "host/web/serve_entry.h"

namespace host {
namespace {

std::string listen = "127.0.0.1:8765";
int idleExit = 0;

// ddhost and the global options that reach a device of this plant, for the
// plant view to start a device's own page with.
std::vector<std::string> plantDeviceCommand(const GlobalOptions& options) {
  std::vector<std::string> command{std::filesystem::read_symlink("/proc/self/exe").string(),
                                   "--plant", options.plant, "--lang", options.language};
  const auto add = [&command](const char* option, const std::string& value) {
    if (value.empty()) return;
    command.push_back(option);
    command.push_back(value);
  };
  add("--module", options.modulePath);
  add("--user", options.user);
  add("--bus", options.bus);
  if (!options.bus.empty()) add("--bus-timing", options.busTiming);
  return command;
}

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
  const auto path = (executableDirectory() / web::kServeLibraryFileName).string();
  std::string reason;
  const auto library = SharedLibrary::load(path, reason);
  if (!library) throw std::runtime_error("cannot load the web server " + path + ": " + reason);
  const auto serve = reinterpret_cast<web::ServeFn>(library->symbol(web::kServeEntryName));
  if (serve == nullptr) throw std::runtime_error("the web server " + path + " has no entry");
  // A plant device's page: its data set in the plant, its device at its
  // place on the bus (--bus) as the other commands reach it.
  // The plant view has no device: its --bus is for the device pages.
  const bool plantView = !ctx.options.plant.empty() && !ctx.dataSet;
  const DeviceFilePlace device = plantView ? DeviceFilePlace{} : deviceFilePlace(ctx);
  web::ServeRequest request{ctx.session, ctx.settings,         ctx.options.projectFile,
                            device.file, ctx.options.language, address,
                            port,        ctx.options.plant,    ctx.options.user};
  request.dataSet = std::move(ctx.dataSet);
  request.segmentLock = device.segmentLock;
  request.timing = busTimingFromName(ctx.options.busTiming);
  if (const char* token = std::getenv(web::kServeTokenVariable)) request.token = token;
  request.idleExitSeconds = idleExit;
  if (plantView) request.deviceCommand = plantDeviceCommand(ctx.options);
  return serve(request);
}

const CommandRegistrar registrar{[] {
  HostCommand command{"serve",
                      "the device's user interface in a browser (with --plant DB: the plant view)",
                      [](CLI::App& sub) {
                        sub.add_option(
                            "--listen", listen,
                            "HOST:PORT to listen on (default 127.0.0.1:8765; 0 picks a free port)");
                        sub.add_option("--idle-exit", idleExit,
                                       "SECONDS: stop after so long without a request while no "
                                       "method or transfer runs (default 0: never)")
                            ->check(CLI::Range(0, 86400));
                      },
                      runServe,
                      false,
                      true};
  command.showsPlant = true;
  return command;
}()};

}  // namespace
}  // namespace host

// ddhost: the reference host. Loads a device module, simulates the device and
// shows everything the module says. See docs/ddhost.md.
#include <fstream>
#include <iostream>

#include "host/cli/command.h"
#include "host/core/registry_file.h"
#include "host/core/text.h"

namespace host {

namespace {

int runCommand(const HostCommand& command, GlobalOptions& options) {
  std::ofstream traceFile;
  Trace trace;
  if (options.traceFile == "-") {
    trace.attach(&std::cerr);
  } else if (!options.traceFile.empty()) {
    traceFile.open(options.traceFile, std::ios::out | std::ios::trunc);
    if (!traceFile) throw UsageError("cannot write the trace file " + options.traceFile);
    trace.attach(&traceFile);
  }
  const std::string path = options.modulePath.empty() ? defaultModulePath() : options.modulePath;
  Session session(path, trace);
  session.open();
  for (const std::string& assignment : options.sets) {
    const auto eq = assignment.find('=');
    if (eq == std::string::npos || eq == 0) {
      throw UsageError("--set expects NAME=VALUE, got '" + assignment + "'");
    }
    std::string name;
    try {
      name = utf8ToCp1252(assignment.substr(0, eq));
    } catch (const std::invalid_argument&) {
      throw UsageError("unknown item '" + assignment.substr(0, eq) + "'");
    }
    session.setFromText(name, assignment.substr(eq + 1), options.language);
  }
  CommandContext context{options, session, {}};
  const int status = command.run(context);
  std::cout << context.out.str();
  return status;
}

}  // namespace

}  // namespace host

int main(int argc, char** argv) {
  using namespace host;
  CLI::App app{"ddhost - reference host for the device-description module"};
  app.require_subcommand(1);
  GlobalOptions options;
  std::string device;
  CLI::Option* moduleOption =
      app.add_option("--module", options.modulePath, "the module to load (default: beside ddhost)");
  app.add_option("--device", device, "load the module registered for this device name")
      ->excludes(moduleOption);
  app.add_option("--trace", options.traceFile,
                 "log every host-interface call as JSON lines (- for stderr)");
  app.add_flag("--json", options.json, "machine-readable output");
  app.add_option("--lang", options.language, "language of texts: en, de, fr, it, es")
      ->check(CLI::IsMember({"en", "de", "fr", "it", "es"}));
  app.add_option("--set", options.sets, "NAME=VALUE: a variable's current value (repeatable)");

  const HostCommand* chosen = nullptr;
  for (const HostCommand& command : commandRegistry()) {
    CLI::App* sub = app.add_subcommand(command.name, command.summary);
    sub->fallthrough();
    if (command.configure) command.configure(*sub);
    sub->callback([&chosen, &command] { chosen = &command; });
  }

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "ddhost: " << e.what() << "\n";
    return 2;
  }
  try {
    if (!device.empty()) options.modulePath = registeredModulePath(device);
    return chosen ? runCommand(*chosen, options) : 2;
  } catch (const UsageError& e) {
    std::cerr << "ddhost: " << e.what() << "\n";
    return 2;
  } catch (const ModuleLoadError& e) {
    std::cerr << "ddhost: " << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "ddhost: " << e.what() << "\n";
    return 1;
  }
}

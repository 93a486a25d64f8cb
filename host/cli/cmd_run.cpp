// ddhost run METHOD: executes one method of the device with MethodServices
// that work on the host's values and, through DeviceAccess, on the simulated
// device, and shows what the method did. See docs/ddhost.md.
#include <unistd.h>

#include <deque>
#include <iostream>
#include <map>

#include "host/cli/command.h"
#include "host/cli/command_options.h"
#include "host/cli/device_command.h"
#include "host/core/atomic_file.h"
#include "host/core/device_access.h"
#include "host/core/device_contact.h"
#include "host/core/human_output.h"
#include "host/core/json_output.h"
#include "host/core/local_device.h"
#include "host/core/method_dialogs.h"
#include "host/core/method_services.h"
#include "host/core/null_method_services.h"
#include "host/core/state_file.h"
#include "host/core/text.h"
#include "host/core/value_check.h"

namespace host {
namespace {

struct RunOptions {
  std::string method;
  std::string stateFile;
  std::vector<int> answers;
  std::vector<std::string> edits;  // VAR=VALUE
  int abortAfter = 0;
  bool suppressAbort = false;
};

RunOptions options;

// NAME=VALUE split, with the name in Windows-1252.
std::pair<std::string, std::string> splitAssignment(const std::string& assignment,
                                                    const char* option) {
  const auto eq = assignment.find('=');
  if (eq == std::string::npos || eq == 0) {
    throw UsageError(std::string(option) + " expects NAME=VALUE, got '" + assignment + "'");
  }
  try {
    return {utf8ToCp1252(assignment.substr(0, eq)), assignment.substr(eq + 1)};
  } catch (const std::invalid_argument&) {
    throw UsageError("unknown variable '" + assignment.substr(0, eq) + "'");
  }
}

// --edit answers, checked against their variables before anything runs.
std::map<std::string, std::string> checkedEdits(Session& session, const std::string& language) {
  std::map<std::string, std::string> edits;
  for (const std::string& edit : options.edits) {
    const auto [name, text] = splitAssignment(edit, "--edit");
    const ItemEntry* item = session.find(name);
    if (item == nullptr || item->kindCode != DDKIND_VARIABLE) {
      throw UsageError("--edit: '" + cp1252ToUtf8(name) + "' is no variable of this device");
    }
    checkedValueFromText(session, *item, text, language);
    edits[cp1252ToUtf8(name)] = text;
  }
  return edits;
}

// The values and the device the run starts from: defaults, then the state
// file, then --set on the host's values. The device's memory comes from the
// device file when one is given, else from the state file, else from the
// factory.
void prepareValues(CommandContext& ctx, LocalDevice& device) {
  Session& session = ctx.session;
  if (!options.stateFile.empty()) {
    const LoadedState loaded = loadState(options.stateFile, session);
    try {
      if (loaded.device && device.file().empty()) device.restore(*loaded.device);
    } catch (const std::invalid_argument& e) {
      throw UsageError("the state file " + options.stateFile + ": " + e.what());
    }
  }
  for (const std::string& assignment : ctx.options.sets) {
    const auto [name, text] = splitAssignment(assignment, "--set");
    session.setFromText(name, text, ctx.options.language);  // checked by main() already
  }
}

// The variables whose value the run changed (or gave a first value).
std::map<std::string, CDDCommonVariant> changedValues(
    const std::map<std::string, CDDCommonVariant>& before, const ValueStore& after) {
  std::map<std::string, CDDCommonVariant> changed;
  for (const auto& [name, value] : after.all()) {
    const auto it = before.find(name);
    if (it == before.end() || it->second != value || it->second.getType() != value.getType()) {
      changed[name] = value;
    }
  }
  return changed;
}

// Puts the session's default services back when the run's host goes.
struct ServicesFactoryScope {
  Session& session;
  ~ServicesFactoryScope() {
    session.methodServicesFactory = [](CalculationContext*) { return new NullMethodServices(); };
  }
};

int runRun(CommandContext& ctx) {
  Session& session = ctx.session;
  const ItemEntry& entry = ctx.item(options.method);
  if (entry.kindCode != DDKIND_METHOD) throw UsageError("'" + options.method + "' is not a method");
  if (options.abortAfter < 0) throw UsageError("--abort-after expects a number from 1 on");

  // Concurrent runs on one state file take turns from load to save.
  std::optional<FileLock> stateLock;
  if (!options.stateFile.empty()) stateLock.emplace(options.stateFile, FileLock::Exclusive);
  LocalDevice device = openLocalDevice(ctx);
  prepareValues(ctx, device);
  DeviceAccess access(session, device.channel());
  // What the method sends to the device goes on record (a plant device).
  std::vector<CommandOutcome> commands;
  access.observe([&commands](const CommandOutcome& outcome) { commands.push_back(outcome); });
  const std::map<std::string, std::string> edits = checkedEdits(session, ctx.options.language);

  // Answers given on the command line win; otherwise a person at a
  // terminal is asked.
  const bool scripted = !options.answers.empty() || !edits.empty() || !isatty(STDIN_FILENO);
  ScriptedDialogs scriptedDialogs(std::deque<int>(options.answers.begin(), options.answers.end()),
                                  edits);
  TerminalDialogs terminalDialogs(std::cin, std::cerr);
  MethodDialogs& dialogs =
      scripted ? static_cast<MethodDialogs&>(scriptedDialogs) : terminalDialogs;

  MethodRunHost runHost(session, access, dialogs);
  runHost.language = ctx.options.language;
  runHost.abortAfter = options.abortAfter;
  ServicesFactoryScope restore{session};
  session.methodServicesFactory = [&runHost](CalculationContext*) {
    return new HostMethodServices(runHost);
  };

  const auto before = session.values().all();
  const size_t reportsBefore = session.reports().size();
  const int result = session.executeMethod(entry, options.suppressAbort, nullptr);
  const auto changed = changedValues(before, session.values());
  const std::vector<std::string> reports(session.reports().begin() + reportsBefore,
                                         session.reports().end());

  if (!options.stateFile.empty()) saveState(options.stateFile, session.values(), device.memory());
  device.save();
  if (ctx.dataSet)
    ctx.dataSet->recordDeviceWrites(deviceWritesOf(session, commands), "run " + options.method);

  if (ctx.options.json) {
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [name, value] : changed) values[cp1252ToUtf8(name)] = variantJson(value);
    nlohmann::json reported = nlohmann::json::array();
    for (const std::string& report : reports) reported.push_back(cp1252ToUtf8(report));
    ctx.out << nlohmann::json{{"method", options.method},
                              {"result", result},
                              {"calls", runHost.calls},
                              {"values", values},
                              {"reports", reported}}
                   .dump(2)
            << "\n";
  } else {
    ctx.out << "run " << options.method << "\n";
    for (const std::string& line : runHost.transcript) ctx.out << line << "\n";
    for (const std::string& report : reports) {
      ctx.out << "  report    " << cp1252ToUtf8(report) << "\n";
    }
    ctx.out << "result " << result << "\n";
    if (!changed.empty()) ctx.out << "changed values\n";
    for (const auto& [name, value] : changed) {
      ctx.out << "  " << cp1252ToUtf8(name) << " = " << formatValue(value) << "\n";
    }
  }
  return result < 0 ? 1 : 0;
}

const CommandRegistrar registrar{
    {"run", "execute a method of the device",
     [](CLI::App& sub) {
       sub.add_option("method", options.method, "the method's name")->required();
       sub.add_option("--state", options.stateFile,
                      "load the values from FILE (when it exists) and save them there");
       oneValueEach(sub.add_option("--answer", options.answers,
                                   "answer of the next Acknowledge dialog (repeatable; then 0)"));
       oneValueEach(
           sub.add_option("--edit", options.edits,
                          "VAR=VALUE: what an EditVariable dialog for VAR enters (repeatable)"));
       sub.add_option("--abort-after", options.abortAfter,
                      "IsAbortRequested answers true from its N-th call on");
       sub.add_flag("--suppress-abort", options.suppressAbort,
                    "run the method to its end whatever the abort requests");
     },
     runRun}};

}  // namespace
}  // namespace host

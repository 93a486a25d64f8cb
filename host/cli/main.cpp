// ddhost: the reference host. Loads a device module, simulates the device and
// shows everything the module says. See docs/ddhost.md.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "host/cli/command.h"
#include "host/cli/command_options.h"
#include "host/core/atomic_file.h"
#include "host/core/project_file.h"
#include "host/core/registry_file.h"
#include "host/core/terminal_text.h"
#include "host/core/text.h"

namespace host {

namespace {

// Builds under AddressSanitizer (gcc or clang) free the session at the end.
#if defined(__SANITIZE_ADDRESS__)
#define DDHOST_FREES_AT_EXIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DDHOST_FREES_AT_EXIT 1
#endif
#endif

// After a command that succeeded the process ends: the module is told to
// Exit, and the session's memory (some 500 item copies, the module's
// tables, the values) goes back with the process instead of item by item,
// which costs more than many a command. Builds under the sanitizers free
// everything, so that a leak of the host's own still shows there.
void endSession(std::unique_ptr<Session> session) {
#if defined(DDHOST_FREES_AT_EXIT)
  session.reset();
#else
  session->exitForProcessEnd();
  // Still reachable from here (volatile: the store is kept), not lost.
  [[maybe_unused]] static Session* volatile leftToExit = nullptr;
  leftToExit = session.release();
#endif
}

// One error line on stderr; what it quotes from files, the command line or
// the device stays on the line and sends the terminal no control character.
int failed(int status, const std::string& what) {
  std::cerr << "ddhost: " << escapedControls(what, LineBreaks::Escaped) << "\n";
  return status;
}

// Writes to stdout and flushes; the reason when that fails (a full disk, a
// closed pipe: SIGPIPE is ignored, so a closed pipe is a failed write too).
// A stream that failed before (CLI11 flushes --version itself) keeps the
// errno of that failure.
std::optional<std::string> writeOutput(const std::string& text) {
  if (std::cout) {
    errno = 0;
    std::cout << text << std::flush;
  }
  if (std::cout) return std::nullopt;
  const int error = errno;
  return "cannot write the output" + (error != 0 ? ": " + std::string(std::strerror(error)) : "");
}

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
  if (!options.plant.empty() && !options.projectFile.empty()) {
    throw UsageError("--plant and --project name two data sets; give one");
  }
  // A plant device's data set in place of a project file.
  const bool onPlantDevice = !command.usesPlant && !options.tag.empty();
  if (!options.tag.empty() && options.plant.empty()) throw UsageError("--tag needs --plant DB");
  if (!options.plant.empty() && !command.usesPlant && !command.showsPlant && options.tag.empty()) {
    throw UsageError("--plant DB with " + command.name + " needs --tag TAG");
  }
  if (!options.bus.empty() && !options.deviceFile.empty()) {
    throw UsageError("--bus and --device-file name two devices; give one");
  }
  if (onPlantDevice && !plantDataSetOpener()) {
    throw UsageError("this ddhost is built without the plant database");
  }
  const std::string path = options.modulePath.empty() ? defaultModulePath() : options.modulePath;
  auto owned = std::make_unique<Session>(path, trace);
  Session& session = *owned;
  session.open();
  // The data set: defaults, then the project file, then --set. A command
  // that saves it keeps every other run off the file until it has saved.
  std::optional<FileLock> projectLock;
  if (!options.projectFile.empty()) {
    projectLock.emplace(options.projectFile,
                        command.changesProject ? FileLock::Exclusive : FileLock::Shared);
  }
  HostSettings settings;
  ProjectAsLoaded projectAsLoaded;
  if (!options.projectFile.empty()) {
    settings = loadProject(options.projectFile, session, projectAsLoaded);
  }
  if (command.longRunning) projectLock.reset();
  std::unique_ptr<DataSetStore> plantDevice;
  if (onPlantDevice) {
    plantDevice = plantDataSetOpener()(options);
    settings = plantDevice->load(session);
  }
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
  CommandContext context{options, session, {}, settings, std::move(plantDevice), command.name};
  context.projectAsLoaded = std::move(projectAsLoaded);
  const int status = command.run(context);
  std::string output = std::move(context.out).str();  // moved out, not copied
  // Texts from files and the device may hold control characters: a person's
  // terminal gets them escaped (JSON escapes its own).
  if (!options.json) escapeControls(output, LineBreaks::Kept);
  // A full disk or a closed pipe must not pass for success. The data set is
  // saved by then: it holds what the command did to the device, which a
  // failed report does not undo, so the message says so.
  std::optional<std::string> failure = writeOutput(output);
  if (!failure && context.spool) {
    const bool escape = !options.json;
    const bool readBack = context.spool->replay([&](const std::string& line) {
      std::cout << (escape ? escapedControls(line, LineBreaks::Kept) : line);
      return static_cast<bool>(std::cout);
    });
    failure = writeOutput("");  // flushes, and says why the stream failed
    if (!failure && !readBack) failure = "cannot read back the output";
  }
  if (failure) {
    throw std::runtime_error(*failure +
                             (!context.projectSaved ? std::string()
                              : options.projectFile.empty()
                                  ? " (the data set of " + options.tag + " was saved)"
                                  : " (the project " + options.projectFile + " was saved)"));
  }
  if (traceFile.is_open() && !traceFile.flush()) {
    throw std::runtime_error("cannot write the trace file " + options.traceFile);
  }
  endSession(std::move(owned));
  return status;
}

const char* const kGlobalWithValue[] = {"--module", "--device",  "--trace",       "--lang",
                                        "--set",    "--project", "--device-file", "--plant",
                                        "--user",   "--tag",     "--bus",         "--bus-timing"};

bool isGlobalWithValue(const std::string& arg) {
  for (const char* option : kGlobalWithValue) {
    if (arg == option) return true;
  }
  return false;
}

bool isGlobalInOneWord(const std::string& arg) {
  if (arg == "--json") return true;
  for (const char* option : kGlobalWithValue) {
    if (arg.rfind(std::string(option) + "=", 0) == 0) return true;
  }
  return false;
}

// The arguments with the global options first, so that a global option given
// after the command takes its one value and leaves the next word to the
// command (`valid --set A=1 name`). The command word goes to `command`.
std::vector<std::string> globalsFirst(int argc, char** argv, std::string& command) {
  std::vector<std::string> globals{argv[0]};
  std::vector<std::string> rest;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") {
      for (; i < argc; ++i) rest.push_back(argv[i]);
      break;
    }
    if (isGlobalWithValue(arg) && i + 1 < argc) {
      globals.push_back(arg);
      globals.push_back(argv[++i]);
    } else if (isGlobalInOneWord(arg)) {
      globals.push_back(arg);
    } else {
      if (command.empty() && !arg.empty() && arg[0] != '-') command = arg;
      rest.push_back(arg);
    }
  }
  globals.insert(globals.end(), rest.begin(), rest.end());
  return globals;
}

// Refuses a command that does not exist, naming the one most likely meant.
void checkCommandWord(const std::string& word, const std::vector<std::string>& arguments) {
  if (word.empty()) {
    for (const std::string& arg : arguments) {
      if (arg == "-h" || arg == "--help" || arg == "--version") return;
    }
    throw UsageError("no command given (see ddhost help)");
  }
  if (word == "help") return;
  for (const HostCommand& command : commandRegistry()) {
    if (command.name == word) return;
  }
  const std::string meant = closestCommand(word);
  throw UsageError(
      "unknown command '" + word + "'" +
      (meant.empty() ? std::string(" (see ddhost help)") : " (did you mean '" + meant + "'?)"));
}

// The status of --help or --version, which CLI11 has printed to stdout: 1
// when that output could not be written.
int exitWritten(int status) {
  const auto failure = writeOutput("");
  return failure ? failed(1, *failure) : status;
}

}  // namespace

}  // namespace host

int main(int argc, char** argv) {
  using namespace host;
#if defined(SIGPIPE)
  // A closed pipe is a write that fails (status 1, one line), not a death.
  std::signal(SIGPIPE, SIG_IGN);
#endif
  CLI::App app{"ddhost - reference host for the device-description module", "ddhost"};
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
  app.add_option("--project", options.projectFile,
                 "FILE: the offline data set of the device (created when missing)");
  oneValueEach(
      app.add_option("--set", options.sets, "NAME=VALUE: a variable's current value (repeatable)"));
  app.add_option("--device-file", options.deviceFile,
                 "keep the simulated device's memory in FILE (default: factory data)");
  app.add_option("--plant", options.plant,
                 "DB: the plant database, a SQLite file (created when missing) or a "
                 "postgresql:// URL");
  app.add_option("--user", options.user, "who signs the plant's history (default: the login name)");
  app.add_option("--tag", options.tag,
                 "TAG: with --plant, the plant device whose data set the command works on");
  app.add_option("--bus", options.bus,
                 "DIR: the simulated field, a folder per segment with a device file per address; "
                 "a plant device (--tag) is the one at its segment and address");
  app.add_option("--bus-timing", options.busTiming,
                 "none or pa: every exchange takes the time of a 31.25 kbit/s PA segment")
      ->check(CLI::IsMember({"none", "pa"}));
  app.set_version_flag("--version", std::string("ddhost ") + DDHOST_VERSION);
  bool helpCommand = false;
  app.add_subcommand("help", "show the options and commands")->callback([&helpCommand] {
    helpCommand = true;
  });

  std::string word;
  std::vector<std::string> arguments = globalsFirst(argc, argv, word);
  try {
    checkCommandWord(word, arguments);
  } catch (const UsageError& e) {
    return failed(2, e.what());
  }

  // The command word is known and checked: only that command is set up, unless
  // the help lists them all. Setting up every command costs more than most
  // commands' own work.
  const bool listsCommands = word.empty() || word == "help";
  const HostCommand* chosen = nullptr;
  for (const HostCommand& command : commandRegistry()) {
    if (!listsCommands && command.name != word) continue;
    CLI::App* sub = app.add_subcommand(command.name, command.summary);
    sub->fallthrough();
    if (command.configure) command.configure(*sub);
    sub->callback([&chosen, &command] { chosen = &command; });
  }
  // Before a subcommand is chosen, and only when asked for.
  const std::string helpText = word == "help" ? app.help() : std::string();
  try {
    // CLI11 takes the arguments last first.
    std::reverse(arguments.begin() + 1, arguments.end());
    arguments.erase(arguments.begin());
    app.parse(arguments);
  } catch (const CLI::CallForHelp& e) {
    return exitWritten(app.exit(e));
  } catch (const CLI::CallForAllHelp& e) {
    return exitWritten(app.exit(e));
  } catch (const CLI::CallForVersion& e) {
    return exitWritten(app.exit(e));
  } catch (const CLI::ParseError& e) {
    return failed(2, e.what());
  }
  if (helpCommand) {
    const auto failure = writeOutput(helpText);
    return failure ? failed(1, *failure) : 0;
  }
  try {
    if (!device.empty()) options.modulePath = registeredModulePath(device);
    return chosen ? runCommand(*chosen, options) : 2;
  } catch (const UsageError& e) {
    return failed(2, e.what());
  } catch (const ModuleLoadError& e) {
    return failed(2, e.what());
  } catch (const std::exception& e) {
    return failed(1, e.what());
  }
}

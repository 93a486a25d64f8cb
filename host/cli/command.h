// The subcommands of ddhost. Each lives in its own file and registers itself
// with a CommandRegistrar; main() wires them to the command line.
#pragma once

#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/cli/output_spool.h"
#include "host/core/data_set_store.h"
#include "host/core/errors.h"
#include "host/core/host_items.h"
#include "host/core/project_file.h"
#include "host/core/session.h"

// The command line library, declared only: the commands that add options
// include host/cli/command_options.h (each file that includes the library
// builds its validator objects at the process's start).
namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace host {

struct GlobalOptions {
  std::string modulePath;
  std::string traceFile;
  bool json = false;
  std::string language = "en";
  std::vector<std::string> sets;   // NAME=VALUE
  std::string projectFile;         // the offline data set; "" for none
  std::string deviceFile;          // the simulated device's memory; empty: factory data
  std::string plant;               // the plant database: a file or a postgresql:// URL
  std::string user;                // who signs the plant's history; "" for the login name
  std::string tag;                 // the plant device whose data set a command works on
  std::string bus;                 // the simulated field: a folder of segments; "" for none
  std::string busTiming = "none";  // "none" or "pa": the modelled time on the wire
};

// What a command gets to work with. Output goes to `out` and is printed only
// when the command succeeds, so a failing command leaves no partial output.
struct CommandContext {
  GlobalOptions& options;
  Session& session;
  std::ostringstream out;
  HostSettings settings;  // the host's own items, from the project file
  // The plant device's data set (--plant DB --tag TAG), in place of a project
  // file; `source` names the command in its history.
  std::unique_ptr<DataSetStore> dataSet = nullptr;
  std::string source = "";
  bool projectSaved = false;  // set once the data set is saved
  // The project file's data set as loaded: a save that would change
  // nothing in it leaves the file alone.
  ProjectAsLoaded projectAsLoaded = {};
  // Output of any size: printed after `out`, also only on success.
  std::unique_ptr<OutputSpool> spool = nullptr;
  std::ostream& largeOut() {
    if (!spool) spool = std::make_unique<OutputSpool>();
    return spool->stream();
  }

  // Saves the data set to the project file or the plant device, when there
  // is one; a plant device keeps what the command found on the device too.
  void saveProject(const DeviceContact* contact = nullptr);
  // What a command that leaves the data set as it is found on the device:
  // kept by a plant device, nothing for a project file.
  void recordContact(const DeviceContact& contact);

  // The catalogue entry of a name given on the command line, or UsageError.
  const ItemEntry& item(const std::string& name) const;
};

struct HostCommand {
  std::string name;
  std::string summary;
  // Adds the command's own options and arguments to its CLI11 subcommand.
  std::function<void(CLI::App&)> configure;
  // Returns the exit status: 0 success, 1 the operation reported a failure.
  std::function<int(CommandContext&)> run;
  // Saves the data set: the project file stays locked from its load to the
  // save, so concurrent runs on one project take turns and lose no edit.
  bool changesProject = false;
  // A server: the project file is locked while it loads and for each save,
  // not for the whole run, so other runs on the project are not shut out.
  bool longRunning = false;
  // Works on the plant database (--plant) rather than a project file.
  bool usesPlant = false;
  // With --plant DB and no --tag, shows the plant rather than a device.
  bool showsPlant = false;
};

std::vector<HostCommand>& commandRegistry();

// Opens the data set of a plant device (--plant DB --tag TAG). Set by the
// plant commands in the builds that have the plant database; empty else.
using PlantDataSetOpener = std::function<std::unique_ptr<DataSetStore>(const GlobalOptions&)>;
PlantDataSetOpener& plantDataSetOpener();

// The command a mistyped name most likely meant, or "".
std::string closestCommand(const std::string& typed);

struct CommandRegistrar {
  explicit CommandRegistrar(HostCommand command) {
    commandRegistry().push_back(std::move(command));
  }
};

}  // namespace host

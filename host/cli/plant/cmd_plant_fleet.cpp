// ddhost --plant DB --bus DIR plant upload|download|compare TAG...|--all:
// one operation over many devices, the segments in parallel and one device
// at a time on a segment. Each device is one run of this ddhost on it
// (--plant DB --tag TAG), through the same host core as the single-device
// commands. And plant compare --against set.json: every device's data set
// against a standard parameter set.
#include <unistd.h>

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "host/cli/command_options.h"
#include "host/cli/plant/child_ddhost.h"
#include "host/cli/plant/fleet_progress.h"
#include "host/cli/plant/plant_command.h"
#include "host/core/json_output.h"
#include "host/core/parameter_set.h"
#include "host/core/parameter_table.h"
#include "host/core/plant/fleet_run.h"
#include "host/core/plant/plant_user.h"
#include "host/core/simulated_bus.h"
#include "host/core/text.h"

namespace host {
namespace {

using nlohmann::json;

// The choice of devices for one fleet subcommand. `tags` and `all` are mutually exclusive, and
// chosenDevices enforces that.
struct FleetChoice {
  std::vector<std::string> tags;
  bool all = false;
  std::string against;  // compare only: a parameter set file
};

// There is one instance per subcommand, so each subcommand's options bind to their own storage.
FleetChoice uploadChoice, downloadChoice, compareChoice;

// Resolves the choice into devices to run, in listing order for --all and in command-line order
// for tags.
std::vector<plant::FleetDevice> chosenDevices(plant::PlantStore& store, const FleetChoice& choice,
                                              const std::string& operation) {
  // Both given or neither given is rejected: all==true with tags, or all==false with no tags.
  if (choice.all == !choice.tags.empty()) {
    throw UsageError("plant " + operation + " takes TAG... or --all");
  }
  std::vector<plant::FleetDevice> devices;
  if (choice.all) {
    store.listDevices(std::nullopt, [&devices](const plant::PlantDevice& device) {
      devices.push_back({device.tag, device.segment, device.address});
    });
    return devices;
  }
  std::set<std::string> seen;
  for (const std::string& tag : choice.tags) {
    // A repeated tag is skipped, keeping its first position; for example, "a b a" gives a, b.
    if (!seen.insert(tag).second) continue;
    const std::optional<plant::PlantDevice> device = store.device(tag);
    // An unknown tag stops the whole operation before any device is run.
    if (!device) throw UsageError("no device '" + tag + "' in the plant");
    devices.push_back({device->tag, device->segment, device->address});
  }
  return devices;
}

// The run of this ddhost on one device, with the options that reach it.
std::vector<std::string> deviceRun(const GlobalOptions& options, const std::string& user,
                                   const std::string& tag, const std::string& command) {
  // --module is passed only when set. Every other option is always passed, even if empty, and
  // --json comes just before the command so that the child's stdout can be parsed.
  std::vector<std::string> words;
  if (!options.modulePath.empty()) words.insert(words.end(), {"--module", options.modulePath});
  words.insert(words.end(),
               {"--plant", options.plant, "--tag", tag, "--user", user, "--lang", options.language,
                "--bus", options.bus, "--bus-timing", options.busTiming, "--json", command});
  return words;
}

// The last "ddhost: " line of a run's stderr, without that word.
std::string lastError(const ChildResult& run) {
  // Scans stderr line by line and keeps the last line starting with "ddhost: "; substr(8) drops
  // those 8 characters. For example, "ddhost: timeout\nmore\n" gives "timeout".
  std::string line;
  size_t start = 0;
  while (start < run.err.size()) {
    size_t end = run.err.find('\n', start);
    if (end == std::string::npos) end = run.err.size();
    const std::string candidate = run.err.substr(start, end - start);
    if (candidate.rfind("ddhost: ", 0) == 0) line = candidate.substr(8);
    // This step skips the newline; a final line without a newline ends the loop because end ==
    // size.
    start = end + 1;
  }
  if (!line.empty()) return line;
  // With no such line, a negative status is reported as an abnormal end and any other status by
  // its number.
  return run.status < 0 ? "the device's run ended abnormally"
                        : "the device's run failed with status " + std::to_string(run.status);
}

// Status 0 is success and status 1 is a failed run that still produced a JSON object. Anything
// above 1, or output that is not an object (parse does not throw, it yields a discarded value),
// fails with the stderr message and an empty detail. On status 1 the summary is the first error
// string if there is one.
plant::FleetOutcome transferOutcome(const ChildResult& run, const std::string& operation) {
  const json result = json::parse(run.out, nullptr, false);
  if (run.status > 1 || !result.is_object()) return {false, lastError(run), {}};
  std::string summary = std::to_string(result.value("moved", json::array()).size()) +
                        (operation == "upload" ? " variables read" : " variables written");
  const json errors = result.value("errors", json::array());
  if (run.status != 0) {
    summary =
        errors.empty() || !errors[0].is_string() ? lastError(run) : errors[0].get<std::string>();
  }
  return {run.status == 0, summary, result.dump()};
}

// Expects an array of parameter rows. Status 1 with such an array is not a failure here; only the
// rows decide. Any row whose "device" is null counts as unread and fails the device. Otherwise,
// for example, 1 differing row out of 3 gives "1 of 3 parameters differ".
plant::FleetOutcome compareOutcome(const ChildResult& run) {
  const json rows = json::parse(run.out, nullptr, false);
  if (run.status > 1 || !rows.is_array()) return {false, lastError(run), {}};
  size_t differing = 0, unread = 0;
  for (const json& row : rows) {
    if (row.value("differs", false)) ++differing;
    if (row.contains("device") && row["device"].is_null()) ++unread;
  }
  if (unread > 0) {
    return {false, std::to_string(unread) + " parameters could not be read", rows.dump()};
  }
  return {true,
          differing == 0 ? std::string("in sync")
                         : std::to_string(differing) + " of " + std::to_string(rows.size()) +
                               " parameters differ",
          rows.dump()};
}

int runFleetOperation(CommandContext& ctx, plant::PlantStore& store, const std::string& operation,
                      const FleetChoice& choice) {
  // The child runs are always given --bus, so it is required up front.
  if (ctx.options.bus.empty()) throw UsageError("plant " + operation + " needs --bus DIR");
  const std::vector<plant::FleetDevice> devices = chosenDevices(store, choice, operation);
  // The resolved user is passed to every child with --user.
  const std::string user = plant::historyUser(ctx.options.user);
  // The redrawn in-place display is used only when stderr is a terminal.
  FleetProgress progress(operation, isatty(STDERR_FILENO) != 0);
  const auto start = std::chrono::steady_clock::now();
  // The loop below pairs outcomes[i] with devices[i], so it relies on runFleet returning one
  // outcome per device in the order given.
  const std::vector<plant::FleetOutcome> outcomes = plant::runFleet(
      devices,
      [&](const plant::FleetDevice& device) {
        // Each device is a separate child run of this program on that one tag; its stdout and
        // status become the outcome.
        const ChildResult run = runThisDdhost(deviceRun(ctx.options, user, device.tag, operation));
        return operation == "compare" ? compareOutcome(run) : transferOutcome(run, operation);
      },
      [&progress](const plant::FleetEvent& event) { progress(event); });

  const double wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  size_t failed = 0, differing = 0;
  json rows = json::array();
  std::map<std::string, std::pair<size_t, double>> segments;  // devices, modelled bus time
  for (size_t i = 0; i < devices.size(); ++i) {
    const plant::FleetOutcome& outcome = outcomes[i];
    if (!outcome.ok) ++failed;
    // A failed outcome has no detail and gives a null result; other details are the dumps made
    // above, so they parse.
    const json result = outcome.detail.empty() ? json() : json::parse(outcome.detail);
    // This depends on compareOutcome's exact "in sync" text; any other summary of a successful
    // compare counts as differing.
    if (outcome.ok && operation == "compare" && outcome.summary != "in sync") ++differing;
    // The std::map keeps segments sorted by name; each entry holds a device count and the summed
    // busSeconds.
    auto& segment = segments[devices[i].segment];
    ++segment.first;
    // Only object results can carry busSeconds, so compare results (arrays) add nothing.
    if (result.is_object() && result.contains("busSeconds") && result["busSeconds"].is_number()) {
      segment.second += result["busSeconds"].get<double>();
    }
    rows.push_back({{"tag", devices[i].tag},
                    {"segment", devices[i].segment},
                    {"address", devices[i].address},
                    {"ok", outcome.ok},
                    {"summary", outcome.summary},
                    {"result", result}});
  }
  // The transfers report their modelled time on the wire; a compare does not.
  const bool timed =
      busTimingFromName(ctx.options.busTiming) != BusTiming::kNone && operation != "compare";
  // Per-segment bus time is null when it is not meaningful (no timing, or a compare).
  if (ctx.options.json) {
    json perSegment = json::array();
    for (const auto& [name, figures] : segments) {
      perSegment.push_back({{"segment", name},
                            {"devices", figures.first},
                            {"busSeconds", timed ? json(figures.second) : json()}});
    }
    // "done" counts only the devices whose outcome is ok.
    ctx.out << json({{"operation", operation},
                     {"devices", rows},
                     {"segments", perSegment},
                     {"done", devices.size() - failed},
                     {"failed", failed},
                     {"wallSeconds", wallSeconds}})
                   .dump(2)
            << "\n";
  } else {
    // A short summary line comes first, then one indented line for each failed device with its
    // reason.
    ctx.out << operation << ": " << devices.size() - failed << " of " << devices.size()
            << " devices done";
    if (operation == "compare") ctx.out << ", " << differing << " differ";
    ctx.out << (failed > 0 ? ", " + std::to_string(failed) + " failed:\n" : std::string("\n"));
    for (size_t i = 0; i < devices.size(); ++i) {
      if (outcomes[i].ok) continue;
      ctx.out << "  " << devices[i].tag << "  segment " << devices[i].segment << ", address "
              << devices[i].address << ": " << outcomes[i].summary << "\n";
    }
  }
  // Any failed device, or any compare difference, makes the exit status 1; for upload and
  // download, `differing` stays 0.
  return failed > 0 || differing > 0 ? 1 : 0;
}

// This is the same padding as elsewhere: it pads with spaces and never truncates.
std::string padded(const std::string& text, size_t width) {
  return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// Every chosen device's data set against the standard set: only the
// settings the set names, each compared as the data set keeps it. Any
// number of devices: each is reported as its data set streams by, and the
// report is spooled, so the plant is never held in memory.
int runAgainst(CommandContext& ctx, plant::PlantStore& store, const FleetChoice& choice) {
  // The settings only: what a write command carries. What the device only
  // reports (its block's object, a measured frequency) is its own, not a
  // standard's.
  const std::map<std::string, ParameterAddress> addresses = parameterAddresses(ctx.session);
  // The standard's parameters in the set file's order, with names converted to UTF-8 because those
  // are the names looked up in `held`. The values are kept as one-key JSON text so they can be
  // compared as strings.
  std::vector<std::pair<std::string, std::string>> standard;  // UTF-8 name, one-key JSON
  std::set<std::string> standardNames;
  for (const auto& [name, value] : readParameterSet(ctx.session, choice.against)) {
    const auto address = addresses.find(name);
    // A name that is unknown to the module is dropped without a message.
    if (address == addresses.end() || address->second.writeCommand.empty()) continue;
    standard.emplace_back(cp1252ToUtf8(name), variantJson(value).dump());
    standardNames.insert(standard.back().first);
  }
  // The named devices are checked before anything is written.
  std::vector<plant::FleetDevice> named;
  // Without tags, the whole plant is read below and chosenDevices is not called.
  if (!choice.tags.empty()) named = chosenDevices(store, choice, "compare");

  std::ostream& out = ctx.largeOut();
  size_t devices = 0, differingDevices = 0;
  if (ctx.options.json) {
    // The JSON document is written by hand around streamed rows, so its closing part is written at
    // the end.
    out << "{\n  \"against\": " << json(choice.against).dump() << ",\n  \"devices\": [";
  } else {
    out << padded("tag", 12) << padded("segment", 9) << padded("address", 9)
        << "differing parameters (device / standard)\n";
  }
  // `held`: the device's values of the standard's parameters.
  const auto report = [&](const plant::FleetDevice& device,
                          const std::map<std::string, std::string>& held) {
    // Compares value texts exactly. A parameter the device lacks is reported with a null value,
    // and shown as "-" in the text table. For example, standard {"int":5} against held {"int":4}
    // is listed as "P 4 / 5".
    json differing = json::array();
    std::string shown;
    for (const auto& [name, value] : standard) {
      const auto it = held.find(name);
      if (it != held.end() && it->second == value) continue;
      // Parsing here does not throw; an unparsable stored text does not stop the report.
      const json deviceValue = it == held.end() ? json() : json::parse(it->second, nullptr, false);
      differing.push_back(
          {{"parameter", name}, {"value", deviceValue}, {"standard", json::parse(value)}});
      shown += (shown.empty() ? "" : ", ") + name + " " +
               (it == held.end() ? std::string("-") : shownStoredValue(it->second)) + " / " +
               shownStoredValue(value);
    }
    if (!differing.empty()) ++differingDevices;
    if (ctx.options.json) {
      const json row = {{"tag", device.tag},
                        {"segment", device.segment},
                        {"address", device.address},
                        {"differing", differing}};
      // `devices` counts the rows already written, so it decides whether a comma is needed.
      out << (devices == 0 ? "\n    " : ",\n    ") << row.dump();
    } else {
      out << padded(device.tag, 12) << padded(device.segment, 9)
          << padded(std::to_string(device.address), 9)
          << (differing.empty() ? std::string("-") : shown) << "\n";
    }
    ++devices;
  };

  // One map is reused for all devices and cleared whenever a new device starts.
  std::map<std::string, std::string> held;
  if (choice.tags.empty()) {
    std::optional<plant::FleetDevice> current;
    // This relies on each device's rows arriving together. A row without a parameter still starts
    // its device, so a device with an empty data set is reported with every standard parameter
    // missing.
    store.readAllDataSets([&](const plant::DeviceParameter& row) {
      if (!current || current->tag != row.tag) {
        if (current) report(*current, held);
        current = plant::FleetDevice{row.tag, row.segment, row.address};
        held.clear();
      }
      if (row.parameter && standardNames.count(row.parameter->name) != 0) {
        held[row.parameter->name] = row.parameter->value;
      }
    });
    // The last device has no following row to trigger its report, so it is flushed here.
    if (current) report(*current, held);
  }
  for (const plant::FleetDevice& device : named) {
    held.clear();
    // Named devices are read one at a time, in the order chosenDevices returned them.
    store.readDataSet(device.tag, [&](const plant::StoredParameter& parameter) {
      if (standardNames.count(parameter.name) != 0) held[parameter.name] = parameter.value;
    });
    report(device, held);
  }

  if (ctx.options.json) {
    // "differ" counts devices, while "parameters" counts the standard's comparable settings.
    out << (devices == 0 ? "]" : "\n  ]") << ",\n  \"differ\": " << differingDevices
        << ",\n  \"parameters\": " << standard.size() << "\n}\n";
  } else {
    out << differingDevices << " of " << devices << " devices differ from " << choice.against
        << " (" << standard.size() << " parameters)\n";
  }
  // Exit status 1 when any device differs from the standard.
  return differingDevices > 0 ? 1 : 0;
}

// Binds the positional tags and the --all flag shared by all three fleet subcommands.
void configureChoice(CLI::App& sub, FleetChoice& choice) {
  sub.add_option("tags", choice.tags, "the devices' tags");
  sub.add_flag("--all", choice.all, "every device of the plant");
}

const PlantSubcommandRegistrar uploadRegistrar{
    {"upload", "read devices into their data sets: TAG...|--all (needs --bus DIR)",
     [](CLI::App& sub) { configureChoice(sub, uploadChoice); },
     [](CommandContext& ctx, plant::PlantStore& store) {
       return runFleetOperation(ctx, store, "upload", uploadChoice);
     }}};

const PlantSubcommandRegistrar downloadRegistrar{
    {"download", "write data sets to their devices: TAG...|--all (needs --bus DIR)",
     [](CLI::App& sub) { configureChoice(sub, downloadChoice); },
     [](CommandContext& ctx, plant::PlantStore& store) {
       return runFleetOperation(ctx, store, "download", downloadChoice);
     }}};

const PlantSubcommandRegistrar compareRegistrar{
    {"compare",
     "data sets against their devices (TAG...|--all, needs --bus DIR) or against a standard "
     "parameter set (--against set.json)",
     [](CLI::App& sub) {
       configureChoice(sub, compareChoice);
       sub.add_option("--against", compareChoice.against,
                      "a parameter set file (export format): every device's data set against it");
     },
     [](CommandContext& ctx, plant::PlantStore& store) {
       // --against compares the stored data sets only and never reaches runFleetOperation, so it
       // needs no --bus.
       if (!compareChoice.against.empty()) return runAgainst(ctx, store, compareChoice);
       return runFleetOperation(ctx, store, "compare", compareChoice);
     }}};

}  // namespace
}  // namespace host

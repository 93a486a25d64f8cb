// ddhost --plant DB plant SUBCOMMAND: the devices of a plant, their data sets
// and the history of every change, in a SQLite file or on a PostgreSQL
// server (docs/plant.md).
#include <nlohmann/json.hpp>

#include "host/cli/command_options.h"
#include "host/cli/plant/plant_command.h"
#include "host/core/plant/plant_user.h"

namespace host {

std::vector<PlantSubcommand>& plantSubcommands() {
  static std::vector<PlantSubcommand> registry;
  return registry;
}

// A stored value that is a JSON object with one member shows as that member's value, e.g.
// {"v":"on"} shows as "on" with its quotes. Text that is no JSON parses, with exceptions off, to a
// discarded value and is shown as stored.
std::string shownStoredValue(const std::string& value) {
  const nlohmann::json parsed = nlohmann::json::parse(value, nullptr, false);
  if (parsed.is_object() && parsed.size() == 1) return parsed.begin()->dump();
  return value;
}

namespace {

// Set by the CLI11 callback of the plant subcommand that was parsed; stays null when none was.
const PlantSubcommand* chosen = nullptr;

int runPlant(CommandContext& ctx) {
  if (ctx.options.plant.empty()) throw UsageError("plant commands need --plant DB");
  // require_subcommand(1) already asks for one, but this check still guards against running
  // without a chosen subcommand.
  if (chosen == nullptr)
    throw UsageError(
        "plant: no subcommand given (add, remove, list, history, scan, upload, download, compare)");
  const std::unique_ptr<plant::PlantStore> store =
      plant::PlantStore::open(ctx.options.plant, plant::historyUser(ctx.options.user));
  return chosen->run(ctx, *store);
}

void configurePlant(CLI::App& app) {
  app.require_subcommand(1);
  for (const PlantSubcommand& subcommand : plantSubcommands()) {
    CLI::App* sub = app.add_subcommand(subcommand.name, subcommand.summary);
    sub->fallthrough();
    subcommand.configure(*sub);
    // The callback keeps a pointer into plantSubcommands(), which stays valid only while that
    // vector does not grow after configuring.
    sub->callback([&subcommand] { chosen = &subcommand; });
  }
}

// An immediately invoked lambda builds the command so usesPlant can be set before it is
// registered. With usesPlant, runCommand accepts --plant without --tag and never treats --tag as a
// plant device's data set.
const CommandRegistrar registrar{[] {
  HostCommand command{
      "plant",
      "the devices of a plant database (--plant DB): add, remove, list, history, scan, "
      "upload, download, compare",
      configurePlant, runPlant};
  command.usesPlant = true;
  return command;
}()};

}  // namespace
}  // namespace host

// The subcommands of `ddhost plant`, each in its own file, registered like
// the commands themselves (host/cli/command.h).
#pragma once

#include <memory>

#include "host/cli/command.h"
#include "host/core/plant/plant_store.h"

namespace host {

struct PlantSubcommand {
  std::string name;
  std::string summary;
  std::function<void(CLI::App&)> configure;
  std::function<int(CommandContext&, plant::PlantStore&)> run;
};

std::vector<PlantSubcommand>& plantSubcommands();

struct PlantSubcommandRegistrar {
  explicit PlantSubcommandRegistrar(PlantSubcommand subcommand) {
    plantSubcommands().push_back(std::move(subcommand));
  }
};

// A text of the history or a data set's value for people: the one-key JSON
// form without its key ({"string":"A"} -> "A", {"int":5} -> 5).
std::string shownStoredValue(const std::string& value);

}  // namespace host

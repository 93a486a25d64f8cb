// ddhost export FILE / import FILE: the device parameters of the data set as
// a JSON or CSV file (by extension). Import checks every value and changes
// nothing when one is refused; with --project the data set is saved.
#include "host/cli/command.h"
#include "host/cli/command_options.h"
#include "host/core/human_output.h"
#include "host/core/json_output.h"
#include "host/core/parameter_set.h"

namespace host {
namespace {

std::string exportFile;
std::string importFile;

int runExport(CommandContext& ctx) {
  const size_t count = exportParameterSet(ctx.session, exportFile);
  if (ctx.options.json) {
    ctx.out << nlohmann::json{{"file", exportFile}, {"parameters", count}}.dump(2) << "\n";
  } else {
    ctx.out << "exported " << count << " parameters to " << exportFile << "\n";
  }
  return 0;
}

int runImport(CommandContext& ctx) {
  const std::vector<ValueChange> changes = importParameterSet(ctx.session, importFile);
  // Imported values are edits of the data set: the next download writes them.
  for (const ValueChange& c : changes) ctx.settings.edited.insert(c.name);
  ctx.saveProject();
  if (ctx.options.json) {
    nlohmann::json changed = nlohmann::json::array();
    for (const ValueChange& c : changes) {
      changed.push_back({{"name", c.name},
                         {"before", c.before ? variantJson(*c.before) : nlohmann::json()},
                         {"after", variantJson(c.after)}});
    }
    ctx.out << nlohmann::json{{"file", importFile}, {"changed", changed}}.dump(2) << "\n";
  } else {
    ctx.out << "imported " << importFile << ": " << changes.size() << " values changed\n";
    for (const ValueChange& c : changes) {
      ctx.out << "  " << c.name << ": " << (c.before ? formatValue(*c.before) : "-") << " -> "
              << formatValue(c.after) << "\n";
    }
  }
  return 0;
}

const CommandRegistrar exportRegistrar{
    {"export", "write the data set's device parameters to a .json or .csv file",
     [](CLI::App& sub) { sub.add_option("file", exportFile, "FILE.json or FILE.csv")->required(); },
     runExport}};

const CommandRegistrar importRegistrar{
    {"import", "take a .json or .csv parameter set into the data set, all values checked",
     [](CLI::App& sub) { sub.add_option("file", importFile, "FILE.json or FILE.csv")->required(); },
     runImport, true}};

}  // namespace
}  // namespace host

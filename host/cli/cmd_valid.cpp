// ddhost valid NAME...: whether the named variables, menus or methods are
// valid with the current values.
#include <iomanip>

#include "host/cli/command.h"
#include "host/cli/command_options.h"

namespace host {
namespace {

// Checks every named item before reporting any, so a single bad name fails with a UsageError and
// prints nothing. Then it asks each item's validity in the order given and writes either a JSON
// array of name/valid objects or one padded line per item. `names` is filled by CLI11 from the
// required positional arguments set up in the registrar.
std::vector<std::string> names;

int runValid(CommandContext& ctx) {
  std::vector<const ItemEntry*> entries;
  for (const std::string& name : names) {
    const ItemEntry& entry = ctx.item(name);
    // Only items the session grants a validity pass; the rest stop the whole command here, before
    // any result is written.
    if (!ctx.session.hasValidity(entry)) {
      throw UsageError("'" + name + "' has no validity; only variables, menus and methods do");
    }
    entries.push_back(&entry);
  }
  nlohmann::json array = nlohmann::json::array();
  for (size_t i = 0; i < entries.size(); ++i) {
    const bool valid = ctx.session.validity(*entries[i]);
    if (ctx.options.json) {
      array.push_back({{"name", names[i]}, {"valid", valid}});
    } else {
      // Names are padded to 40 columns, but setw never cuts, so a name of 40 or more characters
      // runs straight into "valid".
      ctx.out << std::left << std::setw(40) << names[i] << (valid ? "valid" : "invalid") << "\n";
    }
  }
  if (ctx.options.json) ctx.out << array.dump(2) << "\n";
  return 0;
}

const CommandRegistrar registrar{
    {"valid", "tell whether the named items are valid now",
     [](CLI::App& sub) { sub.add_option("names", names, "item names")->required(); }, runValid}};

}  // namespace
}  // namespace host

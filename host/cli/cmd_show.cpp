// ddhost show NAME...: every attribute of the named items, as the module
// calculates them with the current values.
#include "host/cli/command.h"
#include "host/cli/command_options.h"
#include "host/core/human_output.h"
#include "host/core/json_output.h"
#include "host/core/value_check.h"

namespace host {
namespace {

std::vector<std::string> names;

int runShow(CommandContext& ctx) {
  std::vector<const ItemEntry*> entries;
  for (const std::string& name : names) entries.push_back(&ctx.item(name));
  nlohmann::json array = nlohmann::json::array();
  for (const ItemEntry* entry : entries) {
    std::unique_ptr<CDDObject> object = ctx.session.calculate(*entry);
    std::optional<bool> valid;
    if (ctx.session.hasValidity(*entry)) valid = ctx.session.validity(*entry);
    // A variable's current value, marked where it is not allowed (a value
    // the device reported or --set gave).
    const CDDCommonVariant* value =
        entry->kindCode == DDKIND_VARIABLE ? ctx.session.values().find(entry->name) : nullptr;
    const std::optional<std::string> notAllowed =
        value ? notAllowedReason(ctx.session, *entry, *value) : std::nullopt;
    if (ctx.options.json) {
      nlohmann::json item = itemJson(*object, valid);
      if (value) item["value"] = variantJson(*value);
      if (notAllowed) item["not_allowed"] = *notAllowed;
      array.push_back(std::move(item));
    } else {
      ctx.out << describeItem(*object, valid, ctx.options.language) << "\n";
      if (value) ctx.out << "  value: " << markedValue(formatValue(*value), notAllowed) << "\n";
    }
  }
  if (ctx.options.json) ctx.out << array.dump(2) << "\n";
  return 0;
}

const CommandRegistrar registrar{
    {"show", "show every attribute of the named items",
     [](CLI::App& sub) { sub.add_option("names", names, "item names")->required(); }, runShow}};

}  // namespace
}  // namespace host

// ddhost dump: every item, calculated, in ItemId order.
#include <algorithm>

#include "host/cli/command.h"
#include "host/core/human_output.h"
#include "host/core/json_output.h"
#include "host/core/module_info.h"

namespace host {
namespace {

int runDump(CommandContext& ctx) {
  std::vector<const ItemEntry*> entries;
  for (const ItemEntry& e : ctx.session.items()) entries.push_back(&e);
  std::sort(entries.begin(), entries.end(),
            [](const ItemEntry* a, const ItemEntry* b) { return a->id < b->id; });
  nlohmann::json items = nlohmann::json::array();
  for (const ItemEntry* entry : entries) {
    std::unique_ptr<CDDObject> object = ctx.session.calculate(*entry);
    std::optional<bool> valid;
    if (ctx.session.hasValidity(*entry)) valid = ctx.session.validity(*entry);
    if (ctx.options.json) {
      items.push_back(itemJson(*object, valid));
    } else {
      ctx.out << describeItem(*object, valid, ctx.options.language) << "\n";
    }
  }
  if (ctx.options.json) {
    ctx.out << nlohmann::json{{"module", moduleInfoJson(ctx.session.module())}, {"items", items}}
                   .dump(2)
            << "\n";
  }
  return 0;
}

const CommandRegistrar registrar{
    {"dump", "show every item with all its attributes", nullptr, runDump}};

}  // namespace
}  // namespace host

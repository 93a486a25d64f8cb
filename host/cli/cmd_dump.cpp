// ddhost dump: every item, calculated, in ItemId order.
#include "host/cli/command.h"
#include "host/core/human_output.h"
#include "host/core/json_output.h"

namespace host {
namespace {

int runDump(CommandContext& ctx) {
  if (ctx.options.json) {
    ctx.out.str(dumpJson(ctx.session));  // some 420 KB, handed over whole, not copied
    return 0;
  }
  for (const ItemEntry* entry : ctx.session.itemsById()) {
    std::shared_ptr<CDDObject> holder;
    const CDDObject& object = ctx.session.calculatedForReading(*entry, holder);
    std::optional<bool> valid;
    if (ctx.session.hasValidity(*entry)) valid = ctx.session.validity(*entry);
    ctx.out << describeItem(object, valid, ctx.options.language) << "\n";
  }
  return 0;
}

const CommandRegistrar registrar{
    {"dump", "show every item with all its attributes", nullptr, runDump}};

}  // namespace
}  // namespace host

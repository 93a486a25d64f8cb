// ddhost params [MENU]: the parameter table per block, with values,
// effective access and where each parameter lives; --json gives the rows.
#include "host/cli/command.h"
#include "host/core/host_items.h"
#include "host/core/parameter_table.h"

namespace host {
namespace {

std::string menuName;

int runParams(CommandContext& ctx) {
  std::vector<ParameterBlock> table;
  if (menuName == kCommunicationMenuName) {
    const MenuNode tree = communicationMenu(ctx.session, ctx.settings, ctx.options.language);
    table = parameterTable(ctx.session, tree, ctx.options.language);
  } else {
    const ItemEntry* menu = nullptr;
    if (!menuName.empty()) {
      menu = &ctx.item(menuName);
      if (menu->kindCode != DDKIND_MENU) throw UsageError("'" + menuName + "' is not a menu");
    }
    table = parameterTable(ctx.session, menu, ctx.options.language);
  }
  if (ctx.options.json) {
    ctx.out << parameterTableJson(table).dump(2) << "\n";
  } else {
    ctx.out << renderParameterTable(table);
  }
  return 0;
}

const CommandRegistrar registrar{
    {"params", "the parameter table per block: values, access, ranges, slot and index",
     [](CLI::App& sub) { sub.add_option("menu", menuName, "only the variables under this menu"); },
     runParams}};

}  // namespace
}  // namespace host

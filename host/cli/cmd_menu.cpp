// ddhost menu NAME: the menu as a tree down through its submenus, with the
// current values; --json gives the nested tree.
#include "host/cli/command.h"
#include "host/cli/command_options.h"
#include "host/core/host_items.h"
#include "host/core/menu_tree.h"

namespace host {
namespace {

std::string menuName;

int runMenu(CommandContext& ctx) {
  MenuNode tree;
  if (menuName == kCommunicationMenuName) {
    tree = communicationMenu(ctx.session, ctx.settings, ctx.options.language);
  } else {
    const ItemEntry& entry = ctx.item(menuName);
    if (entry.kindCode != DDKIND_MENU) throw UsageError("'" + menuName + "' is not a menu");
    tree = buildMenuTree(ctx.session, entry, ctx.options.language);
  }
  if (ctx.options.json) {
    ctx.out << menuTreeJson(tree).dump(2) << "\n";
  } else {
    ctx.out << renderMenuTree(tree);
  }
  return 0;
}

const CommandRegistrar registrar{
    {"menu", "show a menu as a tree down through its submenus",
     [](CLI::App& sub) { sub.add_option("name", menuName, "menu name")->required(); }, runMenu}};

}  // namespace
}  // namespace host

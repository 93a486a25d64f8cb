// ddhost params [MENU] [--offline]: the parameter table per block, with
// values, effective access and where each parameter lives (slot and absolute
// index from the device's directory); --json gives the rows.
#include "host/cli/command.h"
#include "host/cli/command_options.h"
#include "host/cli/device_command.h"
#include "host/core/host_items.h"
#include "host/core/parameter_table.h"

namespace host {
namespace {

std::string menuName;
bool offline = false;

int runParams(CommandContext& ctx) {
  // Offline the device file is left alone and the device is not asked.
  LocalDevice device = offline ? LocalDevice() : openLocalDevice(ctx);
  std::optional<DeviceAccess> access;
  if (!offline) access.emplace(ctx.session, device.channel());
  DeviceAccess* online = access ? &*access : nullptr;
  // Only the directory is read: the device's memory does not change.
  const bool reached = online != nullptr && online->directory() != nullptr;
  std::vector<ParameterBlock> table;
  if (menuName == kCommunicationMenuName) {
    const MenuNode tree = communicationMenu(ctx.session, ctx.settings, ctx.options.language);
    table = parameterTable(ctx.session, tree, ctx.options.language, online);
  } else {
    const ItemEntry* menu = nullptr;
    if (!menuName.empty()) {
      menu = &ctx.item(menuName);
      if (menu->kindCode != DDKIND_MENU) throw UsageError("'" + menuName + "' is not a menu");
    }
    table = parameterTable(ctx.session, menu, ctx.options.language, online);
  }
  if (ctx.options.json) {
    ctx.out << parameterTableJson(table);
  } else {
    ctx.out << renderParameterTable(table, reached);
  }
  return 0;
}

const CommandRegistrar registrar{
    {"params", "the parameter table per block: values, access, ranges, slot and index",
     [](CLI::App& sub) {
       sub.add_option("menu", menuName, "only the variables under this menu");
       sub.add_flag("--offline", offline, "ask the device nothing: slots and indices unknown");
     },
     runParams}};

}  // namespace
}  // namespace host

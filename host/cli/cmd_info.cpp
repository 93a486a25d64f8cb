// ddhost info: who the module is, as its information object answers.
#include "host/cli/command.h"
#include "host/core/host_items.h"
#include "host/core/module_info.h"

namespace host {
namespace {

int runInfo(CommandContext& ctx) {
  nlohmann::json info = moduleInfoJson(ctx.session.module());
  info["hostItems"] = hostItemsJson(ctx.settings);
  ctx.out << (ctx.options.json ? info.dump(2) + "\n" : describeModuleInfo(info));
  return 0;
}

const CommandRegistrar registrar{
    {"info", "show every answer of the module's information object", nullptr, runInfo}};

}  // namespace
}  // namespace host
